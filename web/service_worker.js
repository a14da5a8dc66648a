// Keeps the game in the browser after the first visit, so it starts without
// a network and at once: every file of the page is answered from the cache
// and fetched again behind it, so a new build shows from the visit after it
// arrived. Responses carry the cross-origin isolation headers the game's
// threads need, so a host that does not send them serves a working game
// from the second load on. Scripted runs (?script=) and what they send are
// left to the network.
'use strict';
const CACHE = 'marrowfen';
const FILES = ['./', 'index.html', 'marrowfen_page.js', 'marrowfen.js', 'marrowfen.wasm', 'marrowfen.worker.js',
  'marrowfen.data', 'manifest.webmanifest', 'icons/marrowfen-128.png', 'icons/marrowfen-256.png',
  'icons/marrowfen-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

function isolated(response) {
  if (!response || response.status !== 200 || response.type === 'opaque') return response;
  const headers = new Headers(response.headers);
  headers.set('Cross-Origin-Opener-Policy', 'same-origin');
  headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
}

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== location.origin || url.searchParams.has('script') ||
      url.pathname.includes('/scripts/')) {
    return;
  }
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const cached = await cache.match(event.request, { ignoreSearch: true });
    const fresh = fetch(event.request).then((response) => {
      if (response.ok) cache.put(event.request, response.clone());
      return response;
    }).catch(() => null);
    if (cached) {
      event.waitUntil(fresh);
      return isolated(cached);
    }
    return isolated(await fresh) || new Response('Marrowfen is offline and was not kept yet', { status: 503 });
  }));
});
