// Keeps the page's files so that the game plays offline. Each build names its own cache by a
// digest of every file it keeps, and lists each file with the SHA-256 of its bytes (the build
// writes both), so a build that changed any of them replaces what was kept, and drops the old
// cache.
"use strict";

const kCache = "fuselark-@PAGE_STAMP@";
const kFiles = @PAGE_FILES@;
// The page's own address (with any query) is its index.html.
const kIndex = "index.html";

async function Digest(response) {
  const bytes = await response.clone().arrayBuffer();
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
  return [...digest].map((byte) => byte.toString(16).padStart(2, "0")).join("");
}

// The file as this build made it. The page registers this worker once it has shown its first
// picture, so the browser's HTTP cache holds what the page has just loaded: a file is taken
// from there when it is this build's (no second download), else from the server itself, as
// the cache may still hold the build before. For the page itself, first the addresses its
// windows were opened at (`?seed=` and all), which the HTTP cache keeps apart.
async function ThisBuilds(name, windows) {
  const tries = name === kIndex ? windows.map((url) => new Request(url, {cache: "only-if-cached",
                                                                         mode: "same-origin"}))
                                : [];
  tries.push(new Request(name), new Request(name, {cache: "reload"}));
  for (const request of tries) {
    const response = await fetch(request).catch(() => null);
    if (response?.ok && await Digest(response) === kFiles[name]) {
      return response;
    }
  }
  throw new Error(`${name}: the server has not this build's file`);
}

async function Install() {
  const windows = (await self.clients.matchAll({type: "window", includeUncontrolled: true}))
                      .map((client) => client.url)
                      .filter((url) => url.startsWith(self.registration.scope));
  const cache = await caches.open(kCache);
  await Promise.all(Object.keys(kFiles).map(async (name) => {
    const response = await ThisBuilds(name, windows);
    if (name === kIndex) {
      await cache.put("./", response.clone());
    }
    await cache.put(name, response);
  }));
}

self.addEventListener("install", (event) => {
  event.waitUntil(Install().then(() => self.skipWaiting()));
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
