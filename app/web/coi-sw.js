// The page's own service worker: it gives every response of the site the headers that make
// the page cross-origin isolated, which the game's threads (shared memory) need, so that any
// plain static server can host the game.
"use strict";

self.addEventListener("install", () => self.skipWaiting());
self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim()));

// The game's large files sit beside themselves gzipped (NAME.gz): the worker fetches that and
// unpacks it, so that the download is small on a server that compresses nothing itself.
const Packed = { ".wasm": "application/wasm", ".data": "application/octet-stream",
                 ".js": "text/javascript" };
const PackedNames = /\/spotdiff(\.worker)?\.(wasm|data|js)$/;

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

function fetchPacked(request, type) {
  return fetch(request.url + ".gz", { credentials: "same-origin" }).then((packed) => {
    if (!packed.ok || typeof DecompressionStream === "undefined") return fetchIsolated(request);
    return isolated(packed, packed.body.pipeThrough(new DecompressionStream("gzip")), type);
  }, () => fetchIsolated(request));
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  // A request the browser may only answer from its cache, for another origin: not ours.
  if (request.cache === "only-if-cached" && request.mode !== "same-origin") return;
  const url = new URL(request.url);
  const packed = url.origin === self.location.origin && request.method === "GET" &&
                 PackedNames.test(url.pathname);
  const type = packed ? Packed[url.pathname.slice(url.pathname.lastIndexOf("."))] : null;
  event.respondWith(type ? fetchPacked(request, type) : fetchIsolated(request));
});
