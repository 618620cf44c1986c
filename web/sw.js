// The page's service worker: keeps the page, the program, its wasm and data in
// one cache named after their contents, so the game starts offline and a new
// build (a new name) replaces the old copy; a build that changes nothing is
// the same worker, and costs a returning player only the browser's check of it.
'use strict';
var CACHE = 'tq316-speed-@CACHE_VERSION@';
// Each kept file and the SHA-256 of what this build holds under that name.
var SUMS = @FILE_SUMS@;
var FILES = Object.keys(SUMS);

function hex(buffer) {
  return Array.prototype.map.call(new Uint8Array(buffer), function(b) {
    return (b < 16 ? '0' : '') + b.toString(16);
  }).join('');
}

// The response when its body is what this build holds under `file`, else null.
function ifThisBuilds(file, response) {
  if (!response || !response.ok) return Promise.resolve(null);
  return response.clone().arrayBuffer().then(function(body) {
    return crypto.subtle.digest('SHA-256', body);
  }).then(function(digest) { return hex(digest) === SUMS[file] ? response : null; }, function() { return null; });
}

// A file of this build from where the player has it already: the copy of an
// older worker's cache (a new build keeps what did not change), else what the
// browser's HTTP cache holds from the page's own first load (so a first visit
// does not download everything twice), each only when its digest is this
// build's; anything else comes fresh from the server. Without a digest to
// check, always fresh. `tries` are the addresses the page may have been
// fetched by (its settings are in the query).
function thisBuilds(file, tries, older) {
  var fresh = function() { return fetch(new Request(file, {cache: 'reload'})); };
  if (!(self.crypto && crypto.subtle)) return fresh();
  var kept = function(name) {
    return caches.open(name).then(function(cache) { return cache.match(file); }).then(function(response) {
      return ifThisBuilds(file, response);
    }, function() { return null; });
  };
  var cached = function(address) {
    return fetch(new Request(address, {cache: 'force-cache'})).then(function(response) {
      return ifThisBuilds(file, response);
    }, function() { return null; });
  };
  var steps = older.map(function(name) { return function() { return kept(name); }; })
      .concat(tries.map(function(address) { return function() { return cached(address); }; }));
  return steps.reduce(function(found, step) {
    return found.then(function(response) { return response || step(); });
  }, Promise.resolve(null)).then(function(response) { return response || fresh(); });
}

// The addresses of the pages open in this worker's folder, as they were loaded.
function openPages() {
  var scope = self.registration.scope;
  return self.clients.matchAll({type: 'window', includeUncontrolled: true}).then(function(list) {
    return list.map(function(c) { return c.url.split('#')[0]; }).filter(function(url) {
      var path = url.split('?')[0];
      return path === scope || path === scope + 'index.html';
    });
  }, function() { return []; });
}

function olderCaches() {
  return caches.keys().then(function(names) {
    return names.filter(function(n) { return n.indexOf('tq316-speed-') === 0 && n !== CACHE; });
  });
}

self.addEventListener('install', function(event) {
  event.waitUntil(Promise.all([caches.open(CACHE), openPages(), olderCaches()]).then(function(got) {
    var cache = got[0], pages = got[1], older = got[2];
    return Promise.all(FILES.map(function(file) {
      var tries = file === 'index.html' ? pages.concat(['./', file]) : [file];
      return thisBuilds(file, tries, older).then(function(response) {
        if (!response.ok) throw new Error(file + ': ' + response.status);
        // The folder's address is the page too.
        return file === 'index.html'
            ? Promise.all([cache.put('./', response.clone()), cache.put(file, response)])
            : cache.put(file, response);
      });
    }));
  }).then(function() { return self.skipWaiting(); }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(olderCaches().then(function(names) {
    return Promise.all(names.map(function(n) { return caches.delete(n); }));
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
