// The page's service worker: keeps one build of the page in the browser's cache and serves it
// from there, with the network or without. web/bundle.mjs fills in the build's id and its files
// (the page, then files whose names carry their content's hash), and the level editor's files,
// kept once the editor has asked for them: a player never downloads the editor.
//
// A new build is a new worker. It caches its files beside the running build's and waits; the
// page tells it to take over at a safe moment (web/index.html), reloads, and the old build's
// cache goes. A page is thus always served whole from one build.
'use strict';

const BUILD = '__BRICKLOOP_BUILD__';
const FILES = ["__BRICKLOOP_FILES__"];
const LATER = ["__BRICKLOOP_LATER_FILES__"];
const PAGE = FILES[0];
const CACHE_PREFIX = 'brickloop-';
const CACHE = CACHE_PREFIX + BUILD;

// A page keeps its name from build to build: a copy is of this build only when it says so. (A
// host half-way through putting up another build serves another one.)
const pages = new Set([PAGE, LATER[0]]);
async function ofThisBuild(name, response) {
  return !pages.has(name) || (await response.clone().text()).includes(`content="${BUILD}"`);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await Promise.all(FILES.map(async (name) => {
      // The page comes from the server itself. A hashed name is the same bytes wherever it
      // comes from, the browser's HTTP cache included.
      const response = await fetch(name, { cache: name === PAGE ? 'no-cache' : 'default' });
      if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
      if (!(await ofThisBuild(name, response))) throw new Error(`${name} is not of build ${BUILD}`);
      await cache.put(name, response);
    }));
  })());
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
  // A page asks which build serves it: it may have been claimed before it could see the change.
  else if (event.data === 'build?' && event.source) event.source.postMessage({ build: BUILD });
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(CACHE_PREFIX) && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

const scope = new URL(self.registration.scope).pathname;
const kept = new Set(FILES);
const keptLater = new Set(LATER);

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin || !url.pathname.startsWith(scope)) return;
  let name = decodeURIComponent(url.pathname.slice(scope.length));
  // The page's folder is the page, whatever query it is opened with.
  if (request.mode === 'navigate' && (name === '' || name.endsWith('/'))) name += PAGE;
  if (!kept.has(name) && !keptLater.has(name)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const cached = await cache.match(name, { ignoreVary: true });
    if (cached) return cached;
    const response = await fetch(request);
    // The editor's files, the first time it is opened with this build.
    if (keptLater.has(name) && response.ok && (await ofThisBuild(name, response)))
      await cache.put(name, response.clone());
    return response;
  })());
});
