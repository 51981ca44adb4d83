// service-worker.js -- keeps the whole page in the browser, so that a start
// with no network plays the copy of the last start, and a new build takes
// its place on the next start. web/finish_page.mjs fills in the build's
// files, the fonts fetched only for some languages, and the version they make.
'use strict';
const VERSION = '__WOBBLIX_VERSION__';
const FILES = __WOBBLIX_FILES__;
const FONTS = __WOBBLIX_FONTS__;
const CACHE = 'wobblix-' + VERSION;

// A fetched font the last build kept, with the same hashed name, is the
// same file: it comes along, so a new build starts offline in its language too.
function keepFonts(cache) {
  return caches.keys().then((keys) => Promise.all(
    keys.filter((k) => k.startsWith('wobblix-') && k !== CACHE).map((k) => caches.open(k).then((old) =>
      Promise.all(FONTS.map((url) => old.match(url).then((hit) => hit && cache.put(url, hit))))))));
}

self.addEventListener('install', (event) => {
  // The page registers this worker only once it has loaded everything, so
  // taking over at once cannot mix two builds in one running page.
  event.waitUntil(caches.open(CACHE)
    .then((c) => c.addAll(FILES).then(() => keepFonts(c)))
    .then(() => self.skipWaiting()));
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
  const url = new URL(req.url);
  if (req.method !== 'GET' || url.origin !== self.location.origin) return;
  const font = FONTS.some((f) => url.pathname.endsWith('/' + f));
  event.respondWith(
    caches.open(CACHE).then((c) => c.match(req, { ignoreSearch: true }).then((hit) => {
      if (hit) return hit;
      return fetch(req).then((res) => {
        // A font fetched for a language is kept for the offline starts.
        if (font && res.ok) c.put(req, res.clone());
        return res;
      });
    })));
});
