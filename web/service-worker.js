// service-worker.js -- keeps the whole page in the browser, so that a start
// with no network plays the copy of the last start, and a new build takes
// its place on the next start. web/finish_page.mjs fills in the build's
// files and the version they make.
'use strict';
const VERSION = '__WOBBLIX_VERSION__';
const FILES = __WOBBLIX_FILES__;
const CACHE = 'wobblix-' + VERSION;

self.addEventListener('install', (event) => {
  // The page registers this worker only once it has loaded everything, so
  // taking over at once cannot mix two builds in one running page.
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('wobblix-') && k !== CACHE)
                                      .map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET' || new URL(req.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE)
      .then((c) => c.match(req, { ignoreSearch: true }))
      .then((hit) => hit || fetch(req)));
});
