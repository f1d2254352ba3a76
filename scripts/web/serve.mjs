// A static file server for the web build on 127.0.0.1: `node scripts/web/serve.mjs [PORT]`
// serves build-web/bin/ and prints the address. Port 0 picks a free one. Tests import serve().
// It sends what a host of the page should: files gzip-compressed for a browser that takes them,
// and the cross-origin isolation headers that the threads build needs (without them the page
// runs its one-thread build).
import { createServer } from 'node:http';
import { readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.png': 'image/png', '.css': 'text/css', '.webmanifest': 'application/manifest+json',
};
const kCompressed = new Set(['.html', '.js', '.mjs', '.wasm', '.data', '.json', '.css', '.webmanifest']);

export const kIsolationHeaders = {
  'cross-origin-opener-policy': 'same-origin',
  'cross-origin-embedder-policy': 'require-corp',
  'cross-origin-resource-policy': 'same-origin',
};

const here = path.dirname(fileURLToPath(import.meta.url));
export const kWebBin = path.resolve(here, '../../build-web/bin');

// A file's gzip form, made once for each version of the file.
const gzipped = new Map();
function compressed(file, info) {
  const key = `${file}:${info.mtimeMs}:${info.size}`;
  if (!gzipped.has(key)) gzipped.set(key, gzipSync(readFileSync(file), { level: 9 }));
  return gzipped.get(key);
}

// Resolves to { server, url } once listening. Only files below `root` are served. `extra` maps
// paths to JSON texts served as they stand, or to handlers (request, response, headers);
// options.isolated false leaves out the isolation headers, as a host that does not send them.
export function serve(root = kWebBin, port = 0, extra = {}, options = {}) {
  const base = path.resolve(root);
  const isolation = options.isolated === false ? {} : kIsolationHeaders;
  const server = createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    if (typeof extra[url.pathname] === 'function') {
      extra[url.pathname](request, response, isolation);
      return;
    }
    if (extra[url.pathname]) {
      response.writeHead(200, { 'content-type': 'application/json', 'cache-control': 'no-store', ...isolation });
      response.end(extra[url.pathname]);
      return;
    }
    const name = decodeURIComponent(url.pathname === '/' ? '/index.html' : url.pathname);
    const file = path.resolve(base, '.' + name);
    let info = null;
    try {
      if (file.startsWith(base + path.sep)) info = statSync(file);
    } catch {
      info = null;
    }
    if (!info || !info.isFile()) {
      response.writeHead(404, { 'content-type': 'text/plain', ...isolation });
      response.end('not found\n');
      return;
    }
    const type = path.extname(file);
    const gzip = kCompressed.has(type) && /\bgzip\b/.test(request.headers['accept-encoding'] ?? '');
    const body = gzip ? compressed(file, info) : readFileSync(file);
    response.writeHead(200, {
      'content-type': kTypes[type] ?? 'application/octet-stream',
      'content-length': body.length,
      'cache-control': 'no-store',
      ...(gzip ? { 'content-encoding': 'gzip', vary: 'accept-encoding' } : {}),
      ...isolation,
    });
    response.end(request.method === 'HEAD' ? undefined : body);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolve({ server, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const port = Number(process.argv[2] ?? 8080);
  const { url } = await serve(kWebBin, port);
  console.log(`Orrery is served at ${url} (Ctrl-C stops)`);
}
