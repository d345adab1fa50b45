// Keeps the page working offline after the first visit: every request of the
// page goes to the network first, and what came back is kept; without a
// network the kept copy answers.
"use strict";
var CACHE = "slidercrank";
// The words of every language are kept, not only the first visit's: the
// Language control switches offline too.
var FILES = ["./", "index.html", "language.js", "module.js", "page.js", "page.css", "plots.js", "slidercrank.js",
             "slidercrank.wasm", "manifest.webmanifest", "icon-192.webp", "icon-512.webp", "icon-maskable.webp", "exercise.js",
             "exercise_link.js", "exercise.css", "qr.js"].concat("@LANGUAGES@".split(" ").map(function(code) {
               return "words-" + code + ".js";
             }));

self.addEventListener("install", function(event) {
  event.waitUntil(caches.open(CACHE).then(function(cache) { return cache.addAll(FILES); }).then(function() {
    return self.skipWaiting();
  }));
});

self.addEventListener("activate", function(event) { event.waitUntil(self.clients.claim()); });

self.addEventListener("fetch", function(event) {
  var request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then(function(response) {
    if (response.ok) {
      var copy = response.clone();
      caches.open(CACHE).then(function(cache) { cache.put(request, copy); });
    }
    return response;
  }).catch(function() {
    return caches.match(request, {ignoreSearch: true}).then(function(kept) {
      return kept || Response.error();
    });
  }));
});
