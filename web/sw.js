// The installed game's service worker: on the first visit it keeps every file of the game in a
// cache, so later visits play with no network. Online, files come from the network (so an update
// arrives whole, never half old and half new) and refresh the cache; offline, from the cache.
"use strict";

const CACHE = "cupcake-@CUPCAKE_SITE_STAMP@";
const FILES = [@CUPCAKE_SITE_FILES@];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("cupcake-") && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  // The page's parameters (?scene=1) do not change the files.
  const lookup = () => caches.match(request, { ignoreSearch: request.mode === "navigate" });
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok && request.mode !== "navigate") {
          const copy = response.clone();
          caches.open(CACHE).then((cache) => cache.put(request, copy));
        }
        return response;
      })
      .catch(() => lookup().then((cached) => cached || Response.error())),
  );
});
