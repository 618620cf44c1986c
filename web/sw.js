// The page's service worker: keeps the page, the program, its wasm and data in
// one cache named after their contents, so the game starts offline and a new
// build (a new name) replaces the old copy.
'use strict';
var CACHE = 'tq316-speed-@CACHE_VERSION@';
var FILES = ['./', 'index.html', 'tq316-speed.js', 'tq316-speed.wasm', 'tq316-speed.data',
             'manifest.webmanifest', 'icons/icon-192.png', 'icons/icon-512.png', 'icons/icon-maskable.png'];

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(CACHE).then(function(cache) {
    // Fresh from the server, never from the browser's HTTP cache.
    return cache.addAll(FILES.map(function(f) { return new Request(f, {cache: 'reload'}); }));
  }).then(function() { return self.skipWaiting(); }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(n) { return n.indexOf('tq316-speed-') === 0 && n !== CACHE; })
                            .map(function(n) { return caches.delete(n); }));
  }).then(function() { return self.clients.claim(); }));
});

// The cached copy first (the settings and the deal are in the query string,
// which does not pick another file); anything else from the network.
self.addEventListener('fetch', function(event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(function(cache) {
    return cache.match(request, {ignoreSearch: true}).then(function(hit) {
      return hit || fetch(request);
    });
  }));
});
