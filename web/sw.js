// The page's service worker (scripts/export-web fills in the export's hash and its files): keeps every file of the
// export in a cache named after the game's hash and the page's place, answers the page from it (so that, loaded
// once, the game plays without the network), and drops the caches of earlier exports of the same page when a new
// export (another hash) takes over.
'use strict';
var PREFIX = 'ludovant ' + self.registration.scope + ' ';
var CACHE = PREFIX + '__LUDOVANT_HASH__';
var FILES = __LUDOVANT_FILES__;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES.map(function (name) { return new Request(name, { cache: 'no-cache' }); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) { return name.indexOf(PREFIX) === 0 && name !== CACHE; })
      .map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET')
    return;
  // The page itself is one file whatever its parameters (?frames=, ?replay=...); the other files are asked for
  // by their plain names.
  var page = event.request.mode === 'navigate';
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(event.request, { ignoreSearch: page }).then(function (hit) {
      return hit || fetch(event.request);
    });
  }));
});
