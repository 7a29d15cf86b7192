// Keeps the game in the browser, so that a device that has played it once plays it with no network.
//
// The files named after their contents never change: once kept, they are answered from the cache.
// The page itself, its manifest and its icon are asked for each time, so that a new build is seen,
// and answered from the cache when the network fails or is too slow to give them whole, and when
// the server answers with an error (a proxy whose server is gone, a host in trouble, a site taken
// down); a redirect is followed. The page keeps them itself, once all that the page needs to start
// is kept. Everything else, the services among it, goes to the network as if this worker were not
// there.

const CACHE = 'orbit-crew';
const SCOPE = new URL(self.registration.scope);
const NAMED_BY_CONTENTS = /^(bundles\/[^/]+-[0-9a-f]{12}\.[a-z]+|code-[0-9a-f]{12}\/[^/]+)$/;
const PAGE_FILES = new Set(['', 'index.html', 'app.webmanifest', 'icon.png']);
/**
 * How long a page file that is kept waits for the network's copy, all of it, before the kept one
 * answers: a line that connects and carries nothing would otherwise leave a blank page for ever.
 * A good line gives the page in a fraction of this.
 */
const PATIENCE_MS = 3000;

self.addEventListener('install', () => self.skipWaiting());
// The page that registered this worker is served by it from then on, so that what it fetches next is kept.
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

/** A browser that keeps nothing (no room, a private window) is answered by the network alone. */
async function cached(key) {
  try {
    return await (await caches.open(CACHE)).match(key);
  } catch {
    return undefined;
  }
}

async function keep(key, response) {
  try {
    await (await caches.open(CACHE)).put(key, response);
  } catch {
    // Not kept; the network is asked again next time.
  }
}

/** Fetches, and keeps a whole, plain answer under `key` once it has all come, while the page reads it. */
async function fetchAndKeep(request, key, event) {
  const response = await fetch(request);
  if (response.status === 200 && response.type === 'basic' && !response.redirected) {
    event.waitUntil(keep(key, response.clone()));
  }
  return response;
}

async function contentsFile(request, event) {
  return (await cached(request.url)) ?? fetchAndKeep(request, request.url, event);
}

/**
 * The network's copy of a page file, once it has all come, or the kept one. Nothing is kept here:
 * a visit to a new build may end before the files that its page names are kept, so the page keeps
 * these once they are.
 */
async function pageFile(request, key) {
  const kept = await cached(key);
  // With nothing to fall back on, the network is given all the time that it takes, and whatever
  // the server answers shows.
  if (!kept) return fetch(request);
  const abort = new AbortController();
  const late = setTimeout(() => abort.abort(), PATIENCE_MS);
  try {
    const response = await fetch(request, { signal: abort.signal });
    // A server in trouble answers with its own error page, which would stand in for the game. A
    // redirect that the browser is to follow itself has no status of its own.
    if (!response.ok && response.type !== 'opaqueredirect') {
      abort.abort();
      return kept;
    }
    // An answer whose body trickles has not come: the browser would show nothing until it had.
    await response.clone().arrayBuffer();
    return response;
  } catch {
    return kept;
  } finally {
    clearTimeout(late);
  }
}

self.addEventListener('fetch', (event) => {
  const { request } = event;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== SCOPE.origin || !url.pathname.startsWith(SCOPE.pathname)) return;
  const name = url.pathname.slice(SCOPE.pathname.length);
  if (NAMED_BY_CONTENTS.test(name) && !url.search) {
    event.respondWith(contentsFile(request, event));
  } else if (PAGE_FILES.has(name)) {
    // The page is kept under the address of the folder, whichever way it was asked for.
    const key = new URL(name === 'index.html' ? '' : name, SCOPE).href;
    event.respondWith(pageFile(request, key));
  }
});
