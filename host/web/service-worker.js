// Keeps the page's files (files.json, made by tools/web-build, names them)
// so that the page loads and plays without a network once it has been
// opened. The network comes first, so that a new build is taken as soon as
// it is served; the kept copy answers when the server cannot be reached.
// Only the page's own files are kept: a demo or script fetched for
// input= always comes from the server.
"use strict";

const CACHE = "quibbletronix";
const scope = new URL(self.registration.scope);
// A file's name under the page's folder ("index.html" for the folder's
// own address), or null for an address elsewhere.
const nameOf = url => url.origin === scope.origin && url.pathname.startsWith(scope.pathname)
  ? url.pathname.slice(scope.pathname.length) || "index.html" : null;
const keyOf = name => scope.href + name;

async function pageFiles() {
  const response = await fetch("files.json", { cache: "no-cache" });
  return ["files.json", ...Object.keys(await response.json())];
}

self.addEventListener("install", event => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await cache.addAll(await pageFiles());
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", event => event.waitUntil(self.clients.claim()));

let names = null;
async function known() {
  if (!names) {
    const cache = await caches.open(CACHE);
    const kept = await cache.keys();
    names = new Set(kept.map(request => nameOf(new URL(request.url))));
  }
  return names;
}

self.addEventListener("fetch", event => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET") return;
  event.respondWith((async () => {
    const name = nameOf(url);
    const kept = name !== null && (await known()).has(name);
    // The address without its query: the page's options do not make it
    // another file.
    const key = kept ? keyOf(name) : null;
    try {
      const response = await fetch(event.request);
      if (kept && response.ok) (await caches.open(CACHE)).put(key, response.clone());
      return response;
    } catch (error) {
      const copy = kept && await caches.match(key);
      if (copy) return copy;
      throw error;
    }
  })());
});
