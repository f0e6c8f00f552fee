// The game's service worker: it keeps one build's files in a cache of their
// own, so the page starts without a network and installs to a home screen.
// The build writes in its version (a hash of the page's files) and their
// names. A new build is a new worker: it fills its own cache while the old
// one still serves, waits until the page asks it to take over (the player's
// "Reload"), then deletes the older builds' caches.
'use strict';

const version = '@VELLMOR_WEB_VERSION@';
const files = [@VELLMOR_WEB_FILES@];
// Named by the page's place too: two copies of the game on one site keep
// their caches apart.
const prefix = 'vellmor ' + self.registration.scope + ' ';
const cacheName = prefix + version;

self.addEventListener('install', (event) => {
  // Each file checked with the server ("no-cache"): the browser's own cache
  // may still hold an older build's, which must not be kept under this
  // version. An unchanged file costs a "not modified".
  event.waitUntil(caches.open(cacheName).then((cache) =>
    cache.addAll(files.map((name) => new Request(name, { cache: 'no-cache' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith(prefix) && name !== cacheName)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take over') self.skipWaiting();
});

// This build's files from its cache (the page's address whatever its
// ?options); anything else from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  event.respondWith(caches.open(cacheName).then(async (cache) => {
    const kept = await cache.match(request, { ignoreSearch: true });
    if (kept) return kept;
    if (request.mode === 'navigate' && new URL(request.url).pathname.endsWith('/')) {
      const page = await cache.match('index.html');
      if (page) return page;
    }
    return fetch(request);
  }));
});
