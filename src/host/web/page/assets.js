import { readBody } from './network.js';
import { forget } from './offline.js';

const STALL_MS = 20000;
const RETRY_MS = 2000;
/** After so many failures in a row the child is no longer kept waiting without a word. */
const PATIENCE = 3;

/**
 * Fetches a file of a known size from its pieces, all at once, and fails when one comes short or
 * they all stop coming.
 */
export async function download({ pieces, size }, onProgress) {
  const abort = new AbortController();
  let stall;
  const done = pieces.map(() => 0);
  const progress = (index, bytes) => {
    clearTimeout(stall);
    stall = setTimeout(() => abort.abort(), STALL_MS);
    done[index] = bytes;
    onProgress(done.reduce((total, part) => total + part));
  };
  const fetchPiece = async ({ url, size }, index) => {
    const response = await fetch(url, { signal: abort.signal });
    try {
      const body = await readBody(response, size, (bytes) => progress(index, bytes));
      if (body.length !== size) throw new Error(`${url}: cut short`);
      return body;
    } catch (error) {
      // A piece that the browser has kept wrong would otherwise fail for ever.
      if (response.ok && !abort.signal.aborted) await forget(url);
      throw error;
    }
  };
  try {
    progress(0, 0);
    const bodies = await Promise.all(pieces.map(fetchPiece));
    if (bodies.length === 1) return bodies[0];
    const whole = new Uint8Array(size);
    let at = 0;
    for (const body of bodies) {
      whole.set(body, at);
      at += body.length;
    }
    return whole;
  } catch (error) {
    abort.abort();
    throw error;
  } finally {
    clearTimeout(stall);
  }
}

/**
 * The game's assets, which come in bundles: the first before the game starts, the others in the
 * background, in their order, or at once when the game reads a file of theirs.
 */
export class Assets {
  folder = '/assets';
  #fs;
  #bundles;
  #bundleOf = new Map();
  #fetchingAll = false;
  /** The bundles still to be fetched in the background; a later order replaces an earlier one. */
  #queue = [];
  #watcher;
  /** The bundles' downloads under way. */
  #downloads = new Set();
  /** Puts off the file being kept in the background, for a bundle that is wanted now. */
  #keeping = null;

  /**
   * While the game waits for a bundle, `watcher` is told `waiting()`, `progress(part)` (0 to 1),
   * perhaps `failing()`, and at last `arrived()`.
   */
  constructor(fs, bundles, firstBytes, watcher) {
    this.#fs = fs;
    this.#watcher = watcher;
    this.#bundles = bundles.map((bundle) => ({ ...bundle }));
    for (const bundle of this.#bundles) {
      for (const [name] of bundle.files) this.#bundleOf.set(`${this.folder}/${name}`, bundle);
    }
    this.#unpack(this.#bundles[0], firstBytes);
  }

  /** The contents of the first bundle's files in that folder. */
  filesIn(folder) {
    const names = this.#bundles[0].files.map(([name]) => name);
    const inside = names.filter((name) => name.startsWith(`${folder}/`));
    return inside.map((name) => this.#fs.readFile(`${this.folder}/${name}`));
  }

  /** Fetches what a newcomer plays first. The rest can wait until the child has got that far. */
  fetchNext() {
    return this.#fetchInBackground(this.#bundles.slice(1, 2));
  }

  /** Fetches every bundle, beginning with `first` and those that follow it. */
  fetchAll(first = this.#bundles[0]) {
    this.#fetchingAll = true;
    const at = this.#bundles.indexOf(first);
    return this.#fetchInBackground([...this.#bundles.slice(at), ...this.#bundles.slice(0, at)]);
  }

  /**
   * Has `keeper` keep the first bundle, `files` and then every other bundle, in the background,
   * each file only while no bundle is being fetched for the game; then the files of earlier builds
   * are dropped.
   */
  async keep(keeper, files, page, code) {
    const piecesOf = ({ pieces }) => pieces.map(({ url, size }) => ({ url: new URL(url, location.href).href, size }));
    const [first, ...later] = this.#bundles;
    // What the game starts with comes before the rest.
    const all = [...piecesOf(first), ...files, ...later.flatMap(piecesOf)];
    if (await keeper.keep(all, () => this.#mayKeep())) await keeper.dropAllBut(all, page, code);
  }

  async #mayKeep() {
    // The next bundle in the background is asked for as soon as the one before has come.
    while (this.#downloads.size > 0) {
      await Promise.allSettled(this.#downloads);
      await new Promise((resolve) => setTimeout(resolve));
    }
    this.#keeping = new AbortController();
    return this.#keeping.signal;
  }

  /** Null when the path can be read now, otherwise a promise of that. */
  need(path) {
    const bundle = this.#bundleOf.get(path);
    if (!bundle || bundle === this.#bundles[0]) return null;
    if (!this.#fetchingAll || !bundle.arrived) this.fetchAll(bundle);
    return bundle.arrived ? null : this.#waitFor(bundle);
  }

  async #waitFor(bundle) {
    bundle.onProgress = (bytes) => this.#watcher.progress(bytes / bundle.size);
    this.#watcher.waiting();
    for (let failures = 1; ; ++failures) {
      // What the child waits for comes before what is only kept.
      this.#keeping?.abort();
      if (await this.#fetch(bundle)) break;
      if (failures === PATIENCE) this.#watcher.failing();
    }
    this.#watcher.arrived();
  }

  async #fetchInBackground(bundles) {
    const queue = (this.#queue = bundles);
    while (queue === this.#queue && queue.length > 0) {
      if (await this.#fetch(queue[0])) queue.shift();
    }
  }

  /** One attempt, shared by all who ask meanwhile. A failed one ends with a pause. */
  async #fetch(bundle) {
    if (bundle.arrived) return true;
    if (!bundle.attempt) {
      const downloading = download(bundle, (bytes) => bundle.onProgress?.(bytes));
      this.#downloads.add(downloading);
      const settled = () => this.#downloads.delete(downloading);
      downloading.then(settled, settled);
      bundle.attempt = downloading
        .then((bytes) => this.#unpack(bundle, bytes))
        .catch(() => new Promise((resolve) => setTimeout(resolve, RETRY_MS)))
        .finally(() => (bundle.attempt = null));
    }
    await bundle.attempt;
    return Boolean(bundle.arrived);
  }

  #unpack(bundle, bytes) {
    let at = 0;
    for (const [name, size] of bundle.files) {
      const path = `${this.folder}/${name}`;
      this.#fs.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      this.#fs.writeFile(path, bytes.subarray(at, (at += size)), { canOwn: true });
    }
    bundle.arrived = true;
  }
}
