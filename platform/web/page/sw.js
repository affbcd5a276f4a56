// Keeps the page's files so that the game plays offline. Each build names its own cache
// (the stamp below is written by the build), so a new build replaces the files it kept.
"use strict";

const kCache = "fuselark-@PAGE_STAMP@";
const kFiles = [
  "./",
  "index.html",
  "page.js",
  "fuselark.js",
  "fuselark.wasm",
  "manifest.webmanifest",
  "icon-32.png",
  "icon-128.png",
  "icon-256.png",
];

self.addEventListener("install", (event) => {
  event.waitUntil(
      caches.open(kCache).then((cache) => cache.addAll(kFiles)).then(() => self.skipWaiting()));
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
