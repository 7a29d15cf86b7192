// The page's side of keeping the game for a device with no network. Only secure pages (HTTPS, or
// the computer's own address) may have a service worker; elsewhere, and in a browser that keeps
// nothing, the game plays online as any page does.

/** The cache that the site's service worker fills. */
const CACHE = 'orbit-crew';
const NAMED_BY_CONTENTS = /\/(bundles\/[^/]+-[0-9a-f]{12}\.[a-z]+|code-[0-9a-f]{12}\/[^/]+)$/;
/** A file that cannot be fetched now is asked for again after this pause. */
const RETRY_MS = 10000;
/** A file that the service worker has not kept this long after it came is not kept at all. */
const KEEP_WAIT_MS = 5000;

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** Reads an answer to its end without keeping it, and gives its size. */
async function sizeOf(response) {
  let size = 0;
  for (const reader = response.body.getReader(); ; ) {
    const { done, value } = await reader.read();
    if (done) return size;
    size += value.length;
  }
}

/** Drops a kept file that came wrong, so that it is fetched afresh. */
export async function forget(url) {
  try {
    await (await caches.open(CACHE)).delete(new URL(url, location.href).href);
  } catch {
    // Then nothing was kept.
  }
}

export class Keeper {
  #controlled;

  /** Registers the service worker; null where the browser has none. */
  static start() {
    const workers = navigator.serviceWorker;
    if (!workers || !globalThis.caches) return null;
    // The worker's own file is asked for as the rest of the page is: a short answer while unchanged.
    workers.register('service-worker.js', { updateViaCache: 'all' }).catch((error) => console.warn(`nothing is kept for offline play: ${error}`));
    return new Keeper(workers);
  }

  constructor(workers) {
    this.#controlled = workers.controller
      ? Promise.resolve()
      : new Promise((resolve) => workers.addEventListener('controllerchange', resolve, { once: true }));
  }

  /** Whether the file is kept. A cache that fails keeps nothing. */
  async has(url) {
    try {
      return Boolean(await (await caches.open(CACHE)).match(url));
    } catch {
      return false;
    }
  }

  /** Whether the service worker, which writes a file once the page has read it, keeps it. */
  async #kept(url) {
    for (let waited = 0; waited < KEEP_WAIT_MS; waited += 100) {
      if (await this.has(url)) return true;
      await pause(100);
    }
    return false;
  }

  /**
   * Has each of `files` ({ url, size, fresh }; a size of null is not checked) kept, one after the
   * other, in their order; one that is `fresh` is fetched and kept anew even where it is kept.
   * `mayGo()` is awaited before each, and the signal that it gives puts that file off when it
   * aborts. Gives true once all are kept, false at the first that the browser will not keep
   * or the server no longer has (a newer build stands there).
   */
  async keep(files, mayGo) {
    await this.#controlled;
    for (const { url, size, fresh } of files) {
      let anew = Boolean(fresh);
      while (anew || !(await this.has(url))) {
        const signal = await mayGo();
        let response;
        try {
          // The service worker keeps what passes through it.
          response = await fetch(url, { signal });
        } catch {
          if (!signal.aborted) await pause(RETRY_MS);
          continue;
        }
        if (!response.ok) return false;
        try {
          const got = await sizeOf(response);
          if (size !== null && got !== size) {
            await forget(url);
            return false;
          }
        } catch {
          if (!signal.aborted) await pause(RETRY_MS);
          continue;
        }
        if (!(await this.#kept(url))) return false;
        anew = false;
      }
    }
    return true;
  }

  /**
   * Drops the files of earlier builds, once every one of `files` is kept and the kept page is that
   * of the code folder `code`, so that the page kept for offline play finds all that it names.
   */
  async dropAllBut(files, page, code) {
    try {
      const cache = await caches.open(CACHE);
      const wanted = new Set(files.map(({ url }) => url));
      for (const url of wanted) if (!(await cache.match(url))) return;
      if (!(await (await cache.match(page)).text()).includes(code)) return;
      for (const { url } of await cache.keys()) {
        if (NAMED_BY_CONTENTS.test(new URL(url).pathname) && !wanted.has(url)) await cache.delete(url);
      }
    } catch (error) {
      console.warn(`earlier builds stay kept: ${error}`);
    }
  }
}
