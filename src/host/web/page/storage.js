const STORE = 'files';

const folderOf = (path) => path.slice(0, path.lastIndexOf('/'));

function resultOf(request) {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

/**
 * The storage area: a folder in memory with a copy in IndexedDB. Each folder's changes are copied
 * in one transaction, so a closed tab leaves a voice pack whole or absent, and a pack that finds no
 * room does not take the saved maps with it.
 */
export class Storage {
  folder = '/saves';
  #fs;
  #database = null;
  /** By path, the version of each file that has been copied. */
  #copied = new Map();
  #due = false;
  #keepAsked = false;

  constructor(fs) {
    this.#fs = fs;
    fs.mkdir(this.folder);
    // Logs never announce their changes.
    document.addEventListener('visibilitychange', () => this.#copy());
    addEventListener('pagehide', () => this.#copy());
  }

  get empty() {
    return this.#copied.size === 0;
  }

  /** Where the browser keeps nothing, the game still plays and forgets when it is closed. */
  async restore() {
    try {
      const store = (await this.#open()).transaction(STORE).objectStore(STORE);
      for (const { path, bytes } of await resultOf(store.getAll())) {
        this.#fs.mkdirTree(folderOf(path));
        this.#fs.writeFile(path, bytes, { canOwn: true });
      }
      this.#copied = this.#versions();
    } catch (error) {
      // What could not be read must not be overwritten by a fresh start either.
      this.#database = null;
      console.warn(`nothing will be saved: ${error}`);
    }
  }

  /**
   * Asks the browser, once a page, not to clear the storage area when the device is short of room,
   * as it may otherwise do with the sites that are not kept. Only secure pages may ask. A browser
   * that throws at the question refuses, as one whose answer fails does.
   */
  askToKeep() {
    if (this.#keepAsked || !navigator.storage?.persist) return;
    this.#keepAsked = true;
    // Asked at once, within the tap; a throw becomes a failed answer.
    new Promise((answer) => answer(navigator.storage.persist())).catch((error) =>
      console.warn(`the saves may be cleared: ${error}`),
    );
  }

  /** Copies what has changed as soon as the running frame is over. */
  changed() {
    if (this.#due) return;
    this.#due = true;
    queueMicrotask(() => {
      this.#due = false;
      this.#copy();
    });
  }

  async #open() {
    const request = indexedDB.open('orbit-crew');
    request.onupgradeneeded = () => request.result.createObjectStore(STORE, { keyPath: 'path' });
    return (this.#database = await resultOf(request));
  }

  #versions(folder = this.folder, versions = new Map()) {
    for (const name of this.#fs.readdir(folder)) {
      if (name === '.' || name === '..') continue;
      const path = `${folder}/${name}`;
      const { mode, ino, size, mtime } = this.#fs.stat(path);
      if (this.#fs.isDir(mode)) this.#versions(path, versions);
      else versions.set(path, `${ino} ${size} ${mtime.getTime()}`);
    }
    return versions;
  }

  #copy(mayReopen = true) {
    if (!this.#database) return;
    const versions = this.#versions();
    const changes = new Map();
    for (const path of new Set([...versions.keys(), ...this.#copied.keys()])) {
      if (versions.get(path) === this.#copied.get(path)) continue;
      changes.set(folderOf(path), [...(changes.get(folderOf(path)) ?? []), path]);
    }
    try {
      for (const paths of changes.values()) this.#copyTogether(paths, versions);
    } catch (error) {
      // Browsers close the databases of pages that have long been in the background.
      const warn = () => console.warn(`could not save: ${error}`);
      if (mayReopen) this.#open().then(() => this.#copy(false), warn);
      else warn();
    }
  }

  #copyTogether(paths, versions) {
    const transaction = this.#database.transaction(STORE, 'readwrite');
    const store = transaction.objectStore(STORE);
    for (const path of paths) {
      if (versions.has(path)) {
        store.put({ path, bytes: this.#fs.readFile(path) });
        this.#copied.set(path, versions.get(path));
      } else {
        store.delete(path);
        this.#copied.delete(path);
      }
    }
    transaction.onabort = () => {
      for (const path of paths) this.#copied.set(path, 'to be tried again');
      console.warn(`could not save: ${transaction.error}`);
    };
    transaction.commit?.();
  }
}
