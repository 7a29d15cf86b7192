import assert from 'node:assert/strict';
import { execSync, spawn } from 'node:child_process';
import { once } from 'node:events';
import { inflateSync } from 'node:zlib';
import { setTimeout as sleep } from 'node:timers/promises';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

// What the page's service worker fetches is then seen, routed and cut off with the rest.
process.env.PW_EXPERIMENTAL_SERVICE_WORKER_NETWORK_EVENTS = '1';

/** Only a game that is stuck takes this long over anything, however busy the machine is. */
const PATIENCE_MS = 240_000;

export const PHONE = { viewport: { width: 640, height: 300 }, deviceScaleFactor: 1.5 };

const launchOptions = () => ({
  executablePath: process.env.CHROMIUM ?? execSync('command -v chromium').toString().trim(),
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-quic'],
});

/** A touch device whose browser keeps what it stores in `folder`, as a real one does from one start to the next. */
export const openKeptDevice = (folder, options) =>
  chromium.launchPersistentContext(folder, { ...launchOptions(), isMobile: true, hasTouch: true, ...PHONE, ...options });

/** Serves build/web/ and starts Chromium. */
export async function openBrowser() {
  const serve = fileURLToPath(new URL('../../tools/web/serve', import.meta.url));
  const server = spawn(serve, ['--no-build', '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  process.on('exit', () => server.kill());
  const [line] = await once(server.stdout, 'data');
  const browser = await chromium.launch(launchOptions());
  return {
    url: String(line).match(/http\S+/)[0],
    newDevice: (options) => browser.newContext({ isMobile: true, hasTouch: true, ...PHONE, ...options }),
    close: () => browser.close().finally(() => server.kill()),
  };
}

export const centreOf = ({ box: [left, top, right, bottom] }) => ({ x: (left + right) / 2, y: (top + bottom) / 2 });

/** One tab of a touch device. Places are in the canvas's pixels, as the game lists them. */
export class Tab {
  /** The console's lines, and what was thrown or complained of. */
  log = [];
  errors = [];
  requests = [];
  /** What came over the wire, for each request that has ended: its address and size in bytes. */
  received = [];
  #loading = new Map();
  #lastLoaded = 0;
  #fingers = new Map();

  /**
   * `line`, when given, is the connection's speed in kbit/s and its delay in ms. The tab is given
   * back once the page has loaded, or as soon as it has begun to when `waitUntil` is 'commit'.
   */
  static async open(device, url, line, waitUntil = 'load') {
    const tab = new Tab();
    const page = (tab.page = await device.newPage());
    page.setDefaultTimeout(PATIENCE_MS);
    page.on('console', (message) => tab.log.push(message.text()));
    page.on('pageerror', (error) => tab.errors.push(String(error)));
    page.on('request', (request) => tab.requests.push(request.url()));
    tab.protocol = await device.newCDPSession(page);
    await tab.#countBytes();
    tab.#countWorkerBytes(device);
    if (line) await tab.throttle(line);
    await page.goto(url, { waitUntil });
    return tab;
  }

  /** A request that the browser's cache answers comes with no bytes at all. */
  async #countBytes() {
    await this.protocol.send('Network.enable');
    this.protocol.on('Network.requestWillBeSent', ({ requestId, request }) => this.#loading.set(requestId, request.url));
    const end = ({ requestId, encodedDataLength }) => {
      if (encodedDataLength !== undefined) this.received.push({ url: this.#loading.get(requestId), bytes: encodedDataLength });
      this.#loading.delete(requestId);
      this.#lastLoaded = Date.now();
    };
    this.protocol.on('Network.loadingFinished', end);
    this.protocol.on('Network.loadingFailed', end);
  }

  /** What the site's service worker fetches for the page, which the page itself sees come from the worker. */
  #countWorkerBytes(device) {
    const end = async (request) => {
      if (!request.serviceWorker()) return;
      const { responseHeadersSize, responseBodySize } = await request.sizes().catch(() => ({}));
      if (responseBodySize !== undefined) this.received.push({ url: request.url(), bytes: responseHeadersSize + responseBodySize });
    };
    device.on('requestfinished', end);
    device.on('requestfailed', end);
    this.page.on('close', () => {
      device.off('requestfinished', end);
      device.off('requestfailed', end);
    });
  }

  /** Slows the connection down to `line`, or lets it run at full speed again with none. */
  async throttle(line) {
    const bytesASecond = line ? (line.kbits * 1000) / 8 : -1;
    await this.protocol.send('Network.emulateNetworkConditions', {
      offline: false,
      latency: line?.latency ?? 0,
      downloadThroughput: bytesASecond,
      uploadThroughput: bytesASecond,
    });
  }

  /** Waits until nothing has been on its way for a while; the bundles follow one another without a pause. */
  async quiet() {
    for (const end = Date.now() + PATIENCE_MS; Date.now() < end; await sleep(100)) {
      if (this.#loading.size === 0 && Date.now() - this.#lastLoaded > 1500) return;
    }
    assert.fail(`still fetching ${[...this.#loading.values()]}`);
  }

  async pressPlay() {
    await this.page.locator('#play').waitFor();
    const { x, y, width, height } = await this.page.locator('#play').boundingBox();
    // A desktop window has a mouse instead.
    const { touchscreen, mouse } = this.page;
    if (await this.page.evaluate(() => navigator.maxTouchPoints > 0)) await touchscreen.tap(x + width / 2, y + height / 2);
    else await mouse.click(x + width / 2, y + height / 2);
  }

  list() {
    return this.page.evaluate(() => window.orbitCrew.list());
  }

  /** Waits until `test` makes something of the game's listing, and gives that. A game that stops fails it at once. */
  async until(what, test) {
    for (const end = Date.now() + PATIENCE_MS; Date.now() < end; await sleep(30)) {
      assert.deepEqual(this.errors, []);
      const { failure, listing } = await this.page.evaluate(async () => ({
        failure: document.body.dataset.state === 'failed' && document.querySelector('#failure p').textContent,
        listing: await window.orbitCrew.list(),
      }));
      assert.equal(failure, false, `the page stopped while waiting for ${what}; the log ends:\n${this.log.slice(-20).join('\n')}`);
      const found = listing && (await test(listing));
      if (found) return found;
    }
    assert.fail(`waited in vain for ${what}; the log ends:\n${this.log.slice(-20).join('\n')}`);
  }

  /** Waits until the room is there and has finished sliding or fading in. */
  untilRoom(name) {
    const settled = ({ instances }) => instances.every(({ object }) => object !== 'swap_room');
    return this.until(name, (listing) => listing.room === name && settled(listing) && listing);
  }

  find(object, test = () => true) {
    return this.until(object, ({ instances }) => instances.find((one) => one.object === object && test(one)));
  }

  async frames(count) {
    const start = await this.list();
    await this.until('frames', ({ frame }) => frame >= start.frame + count);
  }

  canvasSize() {
    return this.page.$eval('canvas', ({ width, height }) => ({ width, height }));
  }

  get touching() {
    return this.#fingers.size > 0;
  }

  /** Puts a finger down, or moves one that is. */
  async touch(id, { x, y }) {
    const { width, height } = await this.canvasSize();
    const screen = this.page.viewportSize();
    const upright = screen.width < screen.height;
    const [across, down] = upright ? [1 - y / height, x / width] : [x / width, y / height];
    const type = this.#fingers.has(id) ? 'touchMove' : 'touchStart';
    this.#fingers.set(id, { id, x: across * screen.width, y: down * screen.height });
    await this.protocol.send('Input.dispatchTouchEvent', { type, touchPoints: [...this.#fingers.values()] });
  }

  async lift(type = 'touchEnd') {
    this.#fingers.clear();
    await this.protocol.send('Input.dispatchTouchEvent', { type, touchPoints: [] });
  }

  async tap(place) {
    await this.touch(0, place);
    await this.lift();
  }

  /** The share of the screen that is pure black, from a screenshot of what the browser shows now. */
  async blackShare() {
    const { data } = await this.protocol.send('Page.captureScreenshot', { format: 'png' });
    return blackShareOf(Buffer.from(data, 'base64'));
  }

  /** Saves a screenshot when ORBIT_SHOTS names a folder. */
  async look(name) {
    if (process.env.ORBIT_SHOTS) await this.page.screenshot({ path: `${process.env.ORBIT_SHOTS}/${name}.png` });
  }
}

/** The share of a PNG's pixels that are pure black. It reads the 8-bit RGB and RGBA that screenshots are. */
export function blackShareOf(png) {
  const chunks = [];
  let width, height, channels;
  for (let at = 8; at < png.length; ) {
    const length = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    const chunk = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      [width, height, channels] = [chunk.readUInt32BE(0), chunk.readUInt32BE(4), { 2: 3, 6: 4 }[chunk[9]]];
      assert.ok(channels && chunk[8] === 8 && chunk[12] === 0, 'an 8-bit, non-interlaced RGB or RGBA picture');
    }
    if (type === 'IDAT') chunks.push(chunk);
    at += length + 12;
  }
  const rows = inflateSync(Buffer.concat(chunks));
  const stride = width * channels;
  let above = new Uint8Array(stride);
  let black = 0;
  for (let y = 0; y < height; ++y) {
    const filter = rows[y * (stride + 1)];
    const row = rows.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x < channels ? 0 : row[x - channels];
      const up = above[x];
      const upLeft = x < channels ? 0 : above[x - channels];
      if (filter === 1) row[x] += left;
      else if (filter === 2) row[x] += up;
      else if (filter === 3) row[x] += (left + up) >> 1;
      else if (filter === 4) {
        const guess = left + up - upLeft;
        const [toLeft, toUp, toUpLeft] = [Math.abs(guess - left), Math.abs(guess - up), Math.abs(guess - upLeft)];
        row[x] += toLeft <= toUp && toLeft <= toUpLeft ? left : toUp <= toUpLeft ? up : upLeft;
      }
    }
    for (let x = 0; x < stride; x += channels) if (row[x] === 0 && row[x + 1] === 0 && row[x + 2] === 0) ++black;
    above = row;
  }
  return black / (width * height);
}
