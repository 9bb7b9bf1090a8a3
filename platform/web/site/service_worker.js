// Keeps the whole site for play without the network. The build writes the version (a hash
// of the site's files) and the file list; a new build is a new service worker, which keeps
// its own copy and drops the old one, so the program, its data and the page never mix
// across versions.
const version = "kivirivi-@KR_SITE_VERSION@";
const files = [@KR_SITE_FILES@];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(version).then((cache) => cache.addAll(["./", ...files]))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== version)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(caches.open(version)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((kept) => kept || fetch(event.request)));
});
