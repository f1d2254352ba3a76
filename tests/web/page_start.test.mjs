// The page never dies: what a player can put in the address, a key that would quit a program, a
// scenario host that is slow or sends too much, and a program that cannot load each leave the
// game running, or a clear line in the loading overlay. Also what a host serves: compressed
// files, the isolation headers, the manifest and its icons.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readdirSync, rmSync, symlinkSync } from 'node:fs';
import { get } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { launch, openPage } from './browser.mjs';
import { serve, kWebBin } from '../../scripts/web/serve.mjs';

// A host that never answers, and one that sends more than the game's file limit.
const hanging = new Set();
const extra = {
  '/silent.json': (request, response) => { hanging.add(response); },
  // Declared larger than any file limit the game has; the page stops at the header.
  '/huge.json': (request, response, headers) => {
    response.writeHead(200, { 'content-type': 'application/json', 'content-length': 2 ** 40, ...headers });
    response.write(Buffer.alloc(1 << 16, 0x20));
    hanging.add(response);
  },
};

let server, url, browser;

before(async () => {
  ({ server, url } = await serve(kWebBin, 0, extra));
  browser = await launch();
});

after(async () => {
  for (const response of hanging) response.destroy();
  await browser?.close();
  server?.close();
});

// A fresh page at `address`; resolves once the game has drawn its first frame.
function open(address, options = {}) {
  return openPage(browser, address, options, 60000);
}

// How many bright pixels a screenshot of the page has.
async function bright(page) {
  const png = await page.screenshot();
  return page.evaluate(async (data) => {
    const image = await createImageBitmap(await (await fetch('data:image/png;base64,' + data)).blob());
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    let count = 0;
    for (let i = 0; i < pixels.length; i += 4) count += pixels[i] + pixels[i + 1] + pixels[i + 2] > 300;
    return count;
  }, png.toString('base64'));
}

test('Escape in the menu leaves the page playing', async () => {
  const { context, page, errors } = await open(url);
  try {
    await page.waitForTimeout(300);
    const before = await bright(page);
    await page.keyboard.press('Escape');
    await page.waitForTimeout(800);
    assert.equal(await page.locator('#loading').isVisible(), false, 'no overlay covers the game');
    const frames = await page.evaluate(async () => {
      const first = Browser.mainLoop.currentFrameNumber;
      await new Promise((resolve) => setTimeout(resolve, 500));
      return Browser.mainLoop.currentFrameNumber - first;
    });
    assert.ok(frames > 2, `the game still draws frames (${frames} in half a second)`);
    assert.ok(await bright(page) > before / 2, 'the menu is still drawn');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('a bad seed is ignored with one line and the game starts', async () => {
  for (const seed of ['garbage', '', '-1', '1e23', '4294967296']) {
    const { context, lines } = await open(url + '?seed=' + encodeURIComponent(seed));
    try {
      const said = lines.filter((line) => line.startsWith('Seed ignored: '));
      assert.equal(said.length, 1, `seed "${seed}": ${lines.join(' | ')}`);
      assert.ok(said[0].includes(`"${seed}"`));
    } finally {
      await context.close();
    }
  }
  const { context, lines } = await open(url + '?seed=42');
  await context.close();
  assert.equal(lines.filter((line) => line.startsWith('Seed ignored')).length, 0, 'a good seed is taken');
});

test('a scenario host that does not answer, or sends too much, is given up with one line', async () => {
  const cases = [['silent.json', 'Scenario not loaded: no answer within 10 s'],
    ['huge.json', 'Scenario not loaded: larger than the game\'s file limit of LIMIT MiB'],
    ['missing.json', 'Scenario not loaded: 404 Not Found']];
  await Promise.all(cases.map(async ([file, text]) => {
    const { context, page, lines } = await open(url + '?scenario=' + file);
    try {
      const limit = await page.evaluate(() => Module._orrery_file_limit());
      const message = text.replace('LIMIT', String(Math.round(limit / 1048576)));
      assert.deepEqual(lines.filter((line) => line.startsWith('Scenario not loaded')), [message]);
      assert.ok(await bright(page) > 100, 'the menu is drawn');
    } finally {
      await context.close();
    }
  }));
});

test('a program that cannot load is said in the loading overlay, by either build', async () => {
  for (const [missing, query] of [['orrery-threads.wasm', ''], ['orrery.wasm', '?threads=0']]) {
    const root = mkdtempSync(path.join(tmpdir(), 'orrery-broken-'));
    for (const name of readdirSync(kWebBin)) {
      if (name !== missing) symlinkSync(path.join(kWebBin, name), path.join(root, name));
    }
    const broken = await serve(root);
    const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
    try {
      const page = await context.newPage();
      await page.goto(broken.url + query);
      await page.waitForFunction(() => document.getElementById('loading').classList.contains('failed'),
        null, { timeout: 30000 });
      const said = await page.locator('#status').textContent();
      assert.match(said, /^Orrery stopped: /, `without ${missing}: ${said}`);
      assert.equal(await page.locator('#bar').isVisible(), false, 'no frozen bar');
    } finally {
      await context.close();
      broken.server.close();
      rmSync(root, { recursive: true, force: true });
    }
  }
});

test('a save keeps the system in the browser and offers it as a file', async () => {
  const { context, page } = await open(url + '?seed=3');
  try {
    const center = [640, 300];
    await page.mouse.click(...center);  // Start
    await page.waitForTimeout(1500);
    const stored = page.evaluate(() => new Promise((resolve) => window.addEventListener('orrery-stored', resolve, { once: true })));
    await page.keyboard.press('F5');
    await stored;
    await page.waitForFunction(() => location.hash.startsWith('#system='), null, { timeout: 20000 });
    assert.equal(await page.locator('#download').isVisible(), true, 'the file is offered');
    const offered = await page.evaluate(async () => (await fetch(document.getElementById('download').href)).text());
    assert.equal(JSON.parse(offered).planets.length, 1, 'the sun alone');
    await page.reload();
    await page.waitForFunction(() => window.orreryFirstFrameMs !== undefined, null, { timeout: 60000 });
    const kept = await page.evaluate(() => FS.readdir('/orrery/documents/Systems').filter((n) => n.endsWith('.json')));
    assert.equal(kept.length, 1, 'the saved system was read back from IndexedDB');
  } finally {
    await context.close();
  }
});

function fetchHeaders(address, headers) {
  return new Promise((resolve, reject) => {
    get(address, { headers }, (response) => {
      response.resume();
      response.on('end', () => resolve(response.headers));
    }).on('error', reject);
  });
}

test('the host sends compressed files and the isolation headers, and the page has its icons', async () => {
  const headers = await fetchHeaders(url + 'orrery.wasm', { 'accept-encoding': 'gzip, br' });
  assert.equal(headers['content-encoding'], 'gzip');
  assert.equal(headers['cross-origin-opener-policy'], 'same-origin');
  assert.equal(headers['cross-origin-embedder-policy'], 'require-corp');
  const plain = await fetchHeaders(url + 'orrery.wasm', {});
  assert.equal(plain['content-encoding'], undefined);
  assert.ok(Number(headers['content-length']) < Number(plain['content-length']) / 1.5, 'gzip pays');

  const { context, page } = await open(url);
  try {
    const found = await page.evaluate(async () => {
      const manifest = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
      const icons = [];
      for (const icon of manifest.icons) {
        const image = await createImageBitmap(await (await fetch(icon.src)).blob());
        icons.push([icon.sizes, `${image.width}x${image.height}`]);
      }
      const favicon = await fetch(document.querySelector('link[rel=icon]').href);
      return { manifest, icons, favicon: favicon.headers.get('content-type'), isolated: crossOriginIsolated };
    });
    assert.equal(found.manifest.display, 'standalone');
    assert.equal(found.manifest.orientation, 'any');
    assert.equal(found.manifest.name, 'Orrery');
    for (const [declared, actual] of found.icons) assert.equal(actual, declared);
    assert.equal(found.favicon, 'image/png');
    assert.equal(found.isolated, true);
  } finally {
    await context.close();
  }
});

// The build each host and address gets, the line the page says it with, and that it plays.
test('an isolated page runs the threads build unless ?threads=0 asks for one thread; elsewhere one thread runs', async () => {
  const plain = await serve(kWebBin, 0, {}, { isolated: false });
  const missing = (request, response, headers) => {
    response.writeHead(404, { 'content-type': 'text/plain', ...headers });
    response.end('not found\n');
  };
  const noThreads = await serve(kWebBin, 0, { '/orrery-threads.js': missing });
  const cases = [
    [url, 'threads', 'Orrery runs WebAssembly with threads: '],
    [url + '?threads=1', 'threads', 'Orrery runs WebAssembly with threads: '],
    [url + '?threads=0', 'one thread', 'Orrery runs WebAssembly on one thread: asked with ?threads=0'],
    [plain.url, 'one thread', 'Orrery runs WebAssembly on one thread: the page is not cross-origin isolated'],
    [noThreads.url, 'one thread', 'Orrery runs WebAssembly on one thread: the host has no threads build'],
  ];
  try {
    for (const [address, build, line] of cases) {
      const opened = await open(address);
      try {
        assert.equal(await opened.page.evaluate(() => window.orreryBuild), build, address);
        assert.ok(opened.lines.some((l) => l.startsWith(line)), `${address}: ${opened.lines.slice(0, 3).join(' | ')}`);
        assert.ok((await opened.page.textContent('#build')).startsWith(line.slice('Orrery runs '.length)), address);
        await opened.page.mouse.click(640, 300);  // Start
        for (let i = 0; i < 100 && !opened.lines.some((l) => l.startsWith('place: ')); ++i) await opened.page.waitForTimeout(100);
        assert.ok(opened.lines.some((l) => l.startsWith('place: (0.00, 0.00, 0.00)')), `${address}: the play scene starts`);
        assert.deepEqual(opened.errors, [], address);
      } finally {
        await opened.context.close();
      }
    }
  } finally {
    plain.server.close();
    noThreads.server.close();
  }
});
