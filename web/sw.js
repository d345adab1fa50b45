// Keeps the page working offline after the first visit, and sees a new build
// at the next visit: the page (index.html) is asked of the server every
// time (revalidated, past the browser's cache), the files it loads carry the
// build in their address, and what came back is kept in a cache of this
// build; without a network the kept copy answers. A new build's worker takes
// over at once and drops the caches of the builds before it; the pages open
// meanwhile are told (page.js).
"use strict";
var BUILD = "@BUILD@";  // stamped by bundle.mjs
var CACHE = "slidercrank-" + BUILD;
// The words of every language are kept, not only the first visit's: the
// Language control switches offline too.
var FILES = ["./", "index.html", "icon-512.webp", "icon-maskable.webp"].concat(
  ["language.js", "module.js", "page.js", "page.css", "plots.js", "slidercrank.js", "slidercrank.wasm",
   "manifest.webmanifest", "icon-192.webp", "exercise.js", "exercise_link.js", "exercise.css", "qr.js"]
    .concat("@LANGUAGES@".split(" ").map(function(code) { return "words-" + code + ".js"; }))
    .map(function(f) { return f + "?v=" + BUILD; }));

self.addEventListener("install", function(event) {
  event.waitUntil(caches.open(CACHE).then(function(cache) {
    // A file of this build may come from the browser's cache; the page not.
    return cache.addAll(FILES.map(function(f) { return new Request(f, {cache: f.indexOf("?v=") < 0 ? "reload" : "default"}); }));
  }).then(function() { return self.skipWaiting(); }));
});

self.addEventListener("activate", function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(n) { return n.indexOf("slidercrank") === 0 && n !== CACHE; })
                           .map(function(n) { return caches.delete(n); }));
  }).then(function() { return self.clients.claim(); }));
});

self.addEventListener("fetch", function(event) {
  var request = event.request, url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  // A file of this build never changes; the page and anything else unversioned
  // may (a navigation's request takes no options: asked again by its address).
  var asked = request.mode === "navigate" ? fetch(request.url, {cache: "no-cache", credentials: "same-origin"})
            : url.search.indexOf("v=") < 0 ? fetch(request, {cache: "no-cache"}) : fetch(request);
  event.respondWith(asked.then(function(response) {
    if (response.ok) {
      var copy = response.clone();
      caches.open(CACHE).then(function(cache) { cache.put(request, copy); });
    }
    return response;
  }).catch(function() {
    return caches.match(request, {cacheName: CACHE}).then(function(kept) {
      return kept || caches.match(request, {ignoreSearch: true});
    }).then(function(kept) { return kept || Response.error(); });
  }));
});
