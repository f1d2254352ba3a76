'use strict';
// Keeps the page's files so that it starts offline once it has been opened: each file comes from
// the network while there is one, and the copy kept last otherwise. Every answer it gives carries
// the cross-origin isolation headers, so the threads build runs offline too (and on a host that
// does not send them, from the second visit on).
const kCache = 'orrery-1';
const kFiles = ['./', 'index.html', 'page_start.js', 'system_address.js', 'page_access.js',
  'system_links.js', 'manifest.webmanifest', 'icon-48.png', 'icon-192.png', 'icon-512.png',
  'orrery.js', 'orrery.wasm', 'orrery.data'];
// Kept where the host has them: a page may be served without its threads build.
const kThreadsFiles = ['orrery-threads.js', 'orrery-threads.wasm', 'orrery-threads.worker.js',
  'orrery-threads.data'];

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(kCache);
    await cache.addAll(kFiles);
    await Promise.all(kThreadsFiles.map((file) => cache.add(file).catch(() => {})));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (name !== kCache) await caches.delete(name);
    await self.clients.claim();
  })());
});

function isolated(response) {
  if (response.status === 0) return response;  // opaque: its headers cannot be changed
  const headers = new Headers(response.headers);
  headers.set('Cross-Origin-Opener-Policy', 'same-origin');
  headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
  headers.set('Cross-Origin-Resource-Policy', 'same-origin');
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
}

async function answer(request) {
  const cache = await caches.open(kCache);
  const url = new URL(request.url);
  // The address's query (seed, scenario, platform) and system code belong to the page, not to
  // its file.
  const key = url.origin === location.origin && request.mode === 'navigate' ? './' : request;
  try {
    const response = await fetch(request);
    if (response.ok && url.origin === location.origin && request.method === 'GET') {
      await cache.put(key, response.clone());
    }
    return isolated(response);
  } catch (error) {
    const kept = await cache.match(key, { ignoreSearch: request.mode === 'navigate' });
    if (kept) return isolated(kept);
    throw error;
  }
}

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(answer(event.request));
});
