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
/**
 * The kept files are changed by one tab at a time where they must agree: another tab may be keeping
 * another build, and drop what this one has just kept.
 */
const LOCK = 'orbit-crew keeping';
/** A keeping that loses what the page needs this often gives up; the next visit keeps it. */
const MOST_LOSSES = 3;

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** Runs `step` while no other tab of the site runs one; a browser without locks runs it at once. */
const alone = (step) => (navigator.locks ? navigator.locks.request(LOCK, step) : step());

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
   * Has each of `files` kept, one after the other, in their order. A file is { url, size } (a size
   * of null is not checked), which the service worker keeps as it passes, or { url, fresh: true,
   * names }, which is fetched and kept here anew even where it is kept, and only where its text
   * holds `names` when that is given and every file before it is still kept. `mayGo()` is awaited
   * before each, and the signal that it gives puts that file off when it aborts. Gives true once
   * all are kept, false at the first that the browser will not keep or the server no longer has (a
   * newer build stands there).
   */
  async keep(files, mayGo) {
    await this.#controlled;
    /** The fresh files kept anew here, which need not be fetched again while they stay kept. */
    const keptAnew = new Set();
    for (let at = 0, losses = 0; at < files.length; ++at) {
      const file = files[at];
      let anew = Boolean(file.fresh) && !(keptAnew.has(file) && (await this.has(file.url)));
      while (anew || !(await this.has(file.url))) {
        const signal = await mayGo();
        try {
          const response = await fetch(file.url, { signal });
          if (!response.ok) return false;
          if (anew) {
            const kept = await this.#keepAnew(file, response, files.slice(0, at));
            if (kept === false) return false;
            if (kept === null) {
              // Another tab's keeping has dropped some of them: those are kept again, then this.
              if (++losses === MOST_LOSSES) return false;
              at = -1;
              break;
            }
            keptAnew.add(file);
            anew = false;
            continue;
          }
          // The service worker keeps what passes through it.
          const got = await sizeOf(response);
          if (file.size !== null && got !== file.size) {
            await forget(file.url);
            return false;
          }
        } catch {
          if (!signal.aborted) await pause(RETRY_MS);
          continue;
        }
        if (!(await this.#kept(file.url))) return false;
      }
    }
    return true;
  }

  /**
   * Keeps a whole, plain answer for `url`, where it holds `names` when that is given. A page that
   * names another build's code is not kept: that code may never come, and the page kept for a start
   * with no network must find all that it names, so it is kept only while all of `needed` is, in
   * one step that no other tab's dropping comes between. Gives true once kept, null where some of
   * `needed` has gone, and false where it is not to be kept. Throws when the answer breaks off.
   */
  async #keepAnew({ url, names }, response, needed) {
    if (response.type !== 'basic' || response.redirected) return false;
    // Read whole first, so that a failure to keep it is the cache's, and the lock waits on no line.
    const text = await response.clone().text();
    if (names && !text.includes(names)) return false;
    const keep = async () => {
      if (names) for (const { url } of needed) if (!(await this.has(url))) return null;
      await (await caches.open(CACHE)).put(url, response);
      return true;
    };
    try {
      return await alone(keep);
    } catch {
      return false;
    }
  }

  /**
   * Drops the files of earlier builds, once every one of `files` is kept and the kept page is that
   * of the code folder `code`, so that the page kept for offline play finds all that it names. That
   * is one step, which no other tab's keeping of a page comes between.
   */
  async dropAllBut(files, page, code) {
    const drop = async () => {
      const cache = await caches.open(CACHE);
      const wanted = new Set(files.map(({ url }) => url));
      for (const url of wanted) if (!(await cache.match(url))) return;
      if (!(await (await cache.match(page)).text()).includes(code)) return;
      for (const { url } of await cache.keys()) {
        if (NAMED_BY_CONTENTS.test(new URL(url).pathname) && !wanted.has(url)) await cache.delete(url);
      }
    };
    try {
      await alone(drop);
    } catch (error) {
      console.warn(`earlier builds stay kept: ${error}`);
    }
  }
}
