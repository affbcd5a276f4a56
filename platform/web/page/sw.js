// Keeps the page's files so that the game plays offline. Each build names its own cache by a
// digest of every file it keeps (the build writes the stamp and the list below), so a build
// that changed any of them replaces what was kept, and drops the old cache.
"use strict";

const kCache = "fuselark-@PAGE_STAMP@";
const kFiles = @PAGE_FILES@;

// Every file from the server itself, never from the browser's HTTP cache, which may still
// hold the files of the build before.
self.addEventListener("install", (event) => {
  const requests = kFiles.map((file) => new Request(file, {cache: "reload"}));
  event.waitUntil(caches.open(kCache)
                      .then((cache) => cache.addAll(requests))
                      .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
                      .then((names) => Promise.all(
                                names.filter((name) => name !== kCache)
                                    .map((name) => caches.delete(name))))
                      .then(() => self.clients.claim()));
});

// The page's own files from the cache (the page with any query, ?replay= included); anything
// else, such as a recording to replay, from the network as usual.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") {
    return;
  }
  event.respondWith(caches.open(kCache)
                        .then((cache) => cache.match(event.request, {ignoreSearch: true}))
                        .then((kept) => kept || fetch(event.request)));
});
