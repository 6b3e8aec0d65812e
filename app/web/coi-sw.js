// The page's own service worker. It gives every response of the site the headers that make
// the page cross-origin isolated, which the game's threads (shared memory) need, so that any
// plain static server can host the game; and it keeps the game for offline play: the files
// of one build in one cache, those the game needs to start stored at install, a level's
// pictures and the music as soon as they have been fetched once.
//
// The build's list comes first in the served worker (offline-files.py writes Build, UpFront
// and Files: every file of the build with its SHA-256). A new build is a new worker with a
// new cache. It waits while a page of the old build is open, so that such a page gets all its
// files from the old cache, and deletes the old cache when it takes over.
"use strict";

const CachePrefix = "spotdiff-";
const CacheName = CachePrefix + Build;

// The game's large files sit beside themselves gzipped (NAME.gz): the worker fetches that and
// unpacks it, so that the download is small on a server that compresses nothing itself. The
// cache keeps them packed.
const Packed = { ".wasm": "application/wasm", ".data": "application/octet-stream",
                 ".js": "text/javascript" };
const PackedNames = /^spotdiff(\.worker)?\.(wasm|data|js)$/;
const Unpacks = typeof DecompressionStream !== "undefined";

const Scope = new URL(self.registration.scope);

// The file of this build that `url` names ("" is the page), or null for anything else.
function fileOf(url, request) {
  if (url.origin !== Scope.origin || !url.pathname.startsWith(Scope.pathname)) return null;
  let name = decodeURIComponent(url.pathname.slice(Scope.pathname.length));
  if (request.mode === "navigate" && (name === "" || name === "index.html")) return "index.html";
  if (url.search !== "") return null;
  return Object.prototype.hasOwnProperty.call(Files, name) ? name : null;
}

// What is stored and fetched for `name`: its packed form when the worker can unpack it.
function storedName(name) {
  return Unpacks && PackedNames.test(name) && Files[name + ".gz"] ? name + ".gz" : name;
}

function isolated(response, body, type) {
  const headers = new Headers(response.headers);
  headers.set("Cross-Origin-Opener-Policy", "same-origin");
  headers.set("Cross-Origin-Embedder-Policy", "require-corp");
  headers.set("Cross-Origin-Resource-Policy", "same-origin");
  if (type) {
    headers.set("Content-Type", type);
    headers.delete("Content-Length");
    headers.delete("Content-Encoding");
  }
  return new Response(body, { status: response.status, statusText: response.statusText, headers });
}

function fetchIsolated(request) {
  return fetch(request).then((response) => {
    if (response.status === 0) return response;  // opaque: nothing to add headers to
    return isolated(response, response.body, null);
  });
}

// The stored form of `name` from the network, checked against this build's hash: a file of
// another build (the site updated meanwhile) fails, as a missing one does, and is not stored.
function fetchChecked(stored) {
  const url = new URL(stored, Scope).href;
  return fetch(url, { integrity: Files[stored], cache: "no-cache", credentials: "same-origin" })
    .then((response) => {
      if (!response.ok) throw new Error(stored + " answered " + response.status);
      return response;
    });
}

function cachedOrFetched(stored) {
  return caches.open(CacheName).then((cache) =>
    cache.match(stored).then((hit) => {
      if (hit) return hit;
      return fetchChecked(stored).then((response) => {
        // Stored before it is served: a level played once plays again offline.
        return cache.put(stored, response.clone()).then(() => response, () => response);
      });
    }));
}

function serveFile(name) {
  const stored = storedName(name);
  return cachedOrFetched(stored).then((response) => {
    if (stored === name) return isolated(response, response.body, null);
    const type = Packed[name.slice(name.lastIndexOf("."))];
    return isolated(response, response.body.pipeThrough(new DecompressionStream("gzip")), type);
  }).catch((error) => {
    // Offline and not stored: the game sees a failed fetch and says so.
    return new Response(String(error), { status: 504, statusText: "Offline",
      headers: { "Content-Type": "text/plain", "Cross-Origin-Resource-Policy": "same-origin" } });
  });
}

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CacheName)
    .then((cache) => Promise.all(UpFront.map((name) => {
      const stored = storedName(name);
      return cache.match(stored).then((hit) => hit ||
        fetchChecked(stored).then((response) => cache.put(stored, response)));
    })))
    .then(() => {
      // The first worker takes the page at once (it reloads under it to be isolated); a new
      // build's waits until no page of the old one is open.
      if (!self.registration.active) return self.skipWaiting();
    }));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((name) => name.startsWith(CachePrefix) && name !== CacheName)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  // A request the browser may only answer from its cache, for another origin: not ours.
  if (request.cache === "only-if-cached" && request.mode !== "same-origin") return;
  const url = new URL(request.url);
  const name = request.method === "GET" ? fileOf(url, request) : null;
  event.respondWith(name ? serveFile(name) : fetchIsolated(request));
});
