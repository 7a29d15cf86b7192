// Plays build/web/ by touches in Chromium, as a phone.

import assert from 'node:assert/strict';
import { once } from 'node:events';
import { readFile, readdir, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { PHONE, Tab, centreOf, openBrowser } from './device.js';

const MOST_BYTES_BEFORE_THE_PUZZLE = 30e6;
/** So that the poster is there within seconds on a poor line. */
const MOST_BYTES_OF_A_PAGE_PICTURE = 150e3;
const POOR_LINE = { kbits: 200, latency: 150 };
const UPRIGHT = { viewport: { width: PHONE.viewport.height, height: PHONE.viewport.width } };
/** The window shapes that the page is laid out for. */
const WINDOWS = {
  'a phone': {},
  'a tablet': { viewport: { width: 1024, height: 768 }, deviceScaleFactor: 1 },
  'a desktop window': { isMobile: false, hasTouch: false, viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 },
};
const LEAST_POLICY = [
  "default-src 'none'",
  "script-src 'self' 'wasm-unsafe-eval'",
  ...['style-src', 'img-src', 'connect-src', 'manifest-src'].map((source) => `${source} 'self'`),
].join('; ');
/** A dark picture has a few pure black pixels; a canvas that shows through has a stretch of them. */
const MOST_BLACK = 0.05;

const all = ({ instances }, object) => instances.filter((one) => one.object === object);
const pieceNumber = ({ sprite }) => sprite.match(/_(\d+)_0\.png$/)[1];
const stageButton = (tab, index) => tab.list().then((listing) => all(listing, 'btn_game')[index]);

/** The intro is a minute of listening; the services can switch it off. */
const skipIntro = (device) => device.route('**/config.json', (route) => route.fulfill({ json: { intro_on: 0 } }));

async function openStage(tab, index) {
  await tab.untilRoom('rm_menu');
  await tab.until('the configuration', () => tab.log.includes('Enable intro: 0'));
  await tab.tap(await stageButton(tab, index));
}

/** Drags the topmost part of the bar to its slot, again and again: a hint may get in the way. */
async function solvePuzzle(tab) {
  await tab.until('the finished vehicle', async (listing) => {
    const slots = all(listing, 'puzle_el');
    const slotOf = (part) => slots.find((slot) => pieceNumber(slot) === pieceNumber(part));
    const [part] = all(listing, 'puzle_part').filter(slotOf).sort((a, b) => a.y - b.y);
    if (!part) return true;
    await tab.touch(0, part);
    await tab.frames(2);
    await tab.touch(0, slotOf(part));
    await tab.frames(2);
    await tab.lift();
  });
}

/** How the browser keeps up in the room that is open: the game's frames a second, and the time
 * between the frames that the browser shows. */
async function frameTimes(tab) {
  const first = await tab.list();
  const shown = await tab.page.evaluate(
    () =>
      new Promise((done) => {
        const times = [];
        const next = (time) => {
          times.push(time);
          if (times.length < 91) requestAnimationFrame(next);
          else done(times);
        };
        requestAnimationFrame(next);
      }),
  );
  const last = await tab.list();
  const gaps = shown.slice(1).map((time, index) => time - shown[index]);
  const span = shown.at(-1) - shown[0];
  const worst = [...gaps].sort((a, b) => a - b)[Math.floor(0.99 * (gaps.length - 1))];
  const rate = ((last.frame - first.frame) * 1000) / span;
  return (
    `${rate.toFixed(1)} game frames a second in the browser; a picture shown every ` +
    `${(span / gaps.length).toFixed(1)} ms, at the 99th percentile every ${worst.toFixed(1)} ms`
  );
}

/** Counts the sounds that reach the browser's output while it is running. */
function listen() {
  const start = AudioBufferSourceNode.prototype.start;
  window.soundsHeard = 0;
  AudioBufferSourceNode.prototype.start = function (...when) {
    const loud = this.buffer?.getChannelData(0).some((sample) => Math.abs(sample) > 0.01);
    if (loud && this.context.state === 'running') ++window.soundsHeard;
    window.output = this.context;
    start.apply(this, when);
  };
}

/** Counts how often the page asks the browser to keep what it stores. */
function countKeepRequests() {
  window.keepRequests = 0;
  const persist = navigator.storage.persist.bind(navigator.storage);
  navigator.storage.persist = () => (++window.keepRequests, persist());
}

/** Notes when the loading bar first counts a byte, and when its fill first grows by a pixel. */
function watchTheBar() {
  window.bar = {};
  const scriptHasCome = () => performance.getEntriesByType('resource').some(({ name }) => name.endsWith('/orbit-crew.js'));
  const note = (what) => (window.bar[what] ??= { at: performance.now(), scriptHasCome: scriptHasCome() });
  const look = () => {
    const bar = document.getElementById('loading');
    const fill = bar?.firstElementChild;
    // Until the style sheet has come the fill has no shape of its own.
    if (fill && getComputedStyle(fill).backgroundColor === 'rgb(255, 201, 60)') {
      if (Number(bar.style.getPropertyValue('--done')) > 0) note('counted');
      const { width } = fill.getBoundingClientRect();
      window.bar.stub = Math.min(window.bar.stub ?? width, width);
      if (width >= window.bar.stub + 1) note('moved');
    }
    if (!window.bar.moved) requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

/** The addresses of the pictures that the page names: its icons, and those of its style sheets and manifest. */
async function pagePictures(address) {
  const text = async (url) => (await fetch(url)).text();
  const named = [...(await text(address)).matchAll(/<link [^>]*href="([^"]+)"/g)].map(([, href]) => new URL(href, address));
  const pictures = named.filter(({ pathname }) => /\.(png|svg|webp|jpe?g|gif|ico)$/.test(pathname));
  for (const url of named) {
    if (url.pathname.endsWith('.css')) {
      for (const [, name] of (await text(url)).matchAll(/url\(["']?([^"')]+)/g)) pictures.push(new URL(name, url));
    }
    if (url.pathname.endsWith('.webmanifest')) {
      for (const { src } of JSON.parse(await text(url)).icons) pictures.push(new URL(src, url));
    }
  }
  return [...new Set(pictures.map(String))];
}

/** Serves build/web/ as a plain static server does, saying nothing of caching, under the site's security `policy`. */
async function serveUnder(policy) {
  const site = new URL('../../build/web/', import.meta.url);
  const types = {
    '.html': 'text/html',
    '.js': 'text/javascript',
    '.css': 'text/css',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
    '.svg': 'image/svg+xml',
    '.png': 'image/png',
    '.webp': 'image/webp',
  };
  const server = createServer(async (request, response) => {
    const path = new URL(request.url, 'http://any/').pathname.slice(1) || 'index.html';
    const file = new URL(path, site);
    const found = await stat(file).catch(() => null);
    if (!found?.isFile()) return response.writeHead(404).end();
    const modified = new Date(found.mtime).toUTCString();
    const headers = { 'Content-Security-Policy': policy, 'Last-Modified': modified };
    if (request.headers['if-modified-since'] === modified) return response.writeHead(304, headers).end();
    const type = types[extname(path)] ?? 'application/octet-stream';
    response.writeHead(200, { ...headers, 'Content-Type': type, 'Content-Length': found.size });
    response.end(await readFile(file));
  });
  server.listen(0, '127.0.0.1');
  await once(server, 'listening');
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => (server.closeAllConnections(), server.close()),
  };
}

/** Notes what the site's security policy refuses. */
function noteRefusals() {
  window.refused = [];
  addEventListener('securitypolicyviolation', ({ effectiveDirective, blockedURI }) =>
    window.refused.push(`${effectiveDirective}: ${blockedURI}`),
  );
}

/** Asserts that the program's code came over the wire once: the page fetches it for the bar, and
 * reads it again from the browser's cache. */
function assertCodeCameOnce(t, received) {
  const bytes = received.filter(({ url }) => url.endsWith('/orbit-crew.js')).map(({ bytes }) => bytes);
  t.diagnostic(`the program's code came as ${bytes.join(' and ')} bytes`);
  const whole = Math.max(...bytes);
  assert.ok(whole > 100e3 && bytes.reduce((sum, part) => sum + part) < 1.01 * whole, `${bytes}`);
}

const megabytes = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;
const bundlesIn = (received) => new Set(received.map(({ url }) => url).filter((url) => url.includes('/bundles/')));

const setHidden = (tab, hidden) =>
  tab.page.evaluate((value) => {
    Object.defineProperty(document, 'hidden', { value, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);

describe('the game in a browser', { concurrency: true }, () => {
  let browser;
  before(async () => (browser = await openBrowser()));
  after(() => browser.close());

  test('a newcomer plays the first puzzle, and is remembered after a reload', async (t) => {
    const device = await browser.newDevice();
    await skipIntro(device);
    await device.addInitScript(listen);
    // With no later bundle to be had, the puzzle cannot be leaning on one.
    await device.route(/\/stage-[1-9]/, (route) => route.abort());
    // Those that come over the network, not those that the service worker answers from its cache.
    const answers = [];
    device.on('response', (response) => response.fromServiceWorker() || answers.push(response));
    const tab = await Tab.open(device, browser.url);
    await tab.pressPlay();
    await tab.untilRoom('rm_menu');
    await tab.look('web-menu');
    // The rest of the game follows the first stage, to be kept.
    const pieces = (await readdir(new URL('../../build/web/bundles/', import.meta.url))).filter((name) => name.startsWith('stage-0-'));
    const needed = await tab.until('the first stage', () => {
      const come = new Set();
      const last = answers.findIndex(
        (answer) => pieces.some((piece) => answer.url().endsWith(piece)) && come.add(answer.url()).size === pieces.length,
      );
      return last >= 0 && answers.slice(0, last + 1);
    });
    const bytes = needed.reduce((sum, answer) => sum + Number(answer.headers()['content-length'] ?? 0), 0);
    t.diagnostic(`${(bytes / 1e6).toFixed(1)} MB before the first puzzle`);
    assert.ok(bytes <= MOST_BYTES_BEFORE_THE_PUZZLE);

    await openStage(tab, 0);
    const before = await tab.untilRoom('rm_puzzle');
    assert.equal(all(before, 'puzle_el').length, 6);
    await tab.look('web-puzzle');
    t.diagnostic(await frameTimes(tab));
    await solvePuzzle(tab);
    await tab.untilRoom('rm_gas');
    assert.ok(await tab.page.evaluate(() => window.soundsHeard > 0));

    await tab.page.reload();
    tab.log.length = 0;
    await tab.pressPlay();
    await tab.untilRoom('rm_menu');
    assert.match(tab.log.join('\n'), /logo:\{"start":"2"\}/, 'this is the second session');
    assert.doesNotMatch(tab.log.join('\n'), /language_menu/, 'the language has been chosen');
    assert.deepEqual(tab.requests.filter((url) => !url.startsWith(browser.url)), []);
    await device.close();
  });

  test('what has come once is not fetched again, and the browser is asked to keep the saves', async (t) => {
    // Nothing is routed here: a device that routes any request has no cache.
    const device = await browser.newDevice();
    await device.addInitScript(countKeepRequests);
    const keepRequests = (tab) => tab.page.evaluate(() => window.keepRequests);
    const seen = new Set();
    const visit = async (tab, name) => {
      await tab.pressPlay();
      await tab.untilRoom('rm_menu');
      await tab.quiet();
      const fetchedBefore = new Set(seen);
      const again = tab.received.filter(({ url }) => fetchedBefore.has(url));
      const bytes = (received) => received.reduce((sum, { bytes }) => sum + bytes, 0);
      t.diagnostic(`${name}: ${megabytes(bytes(tab.received))} over the wire, ${megabytes(bytes(again))} of it again`);
      for (const { url } of tab.received) seen.add(url);
      return { total: bytes(tab.received), again: bytes(again), bundles: bundlesIn(tab.received) };
    };

    const tab = await Tab.open(device, browser.url);
    await tab.page.locator('#play').waitFor();
    assert.equal(await keepRequests(tab), 0, 'not before the child plays');
    const first = await visit(tab, 'a first visit');
    assert.equal(await keepRequests(tab), 1);
    assert.ok(first.total > 10e6);
    assertCodeCameOnce(t, tab.received);

    // Once the child plays, the rest of the game comes too, to be kept.
    assert.equal(first.bundles.size, (await readdir(new URL('../../build/web/bundles/', import.meta.url))).length);

    tab.received.length = 0;
    await tab.page.reload();
    const reload = await visit(tab, 'a reload');
    assert.ok(reload.again < 1e6);
    // A child who has played before may go on at any stage, so the whole game is read again.
    assert.deepEqual(reload.bundles, first.bundles);

    // Leaving the game and playing on asks no more.
    await tab.page.evaluate(() => history.back());
    await tab.tap(centreOf(await tab.find('dlg_btn')));
    await tab.pressPlay();
    await tab.untilRoom('rm_menu');
    assert.equal(await keepRequests(tab), 1);
    await tab.page.close();

    const later = await Tab.open(device, browser.url);
    const newPage = await visit(later, 'a new page');
    assert.ok(newPage.total < 1e6);
    assert.deepEqual(newPage.bundles, reload.bundles, 'every bundle was read again, from the cache');
    assert.equal(await keepRequests(later), 1);
    await device.close();
  });

  test('a voice pack is downloaded once and outlasts its tab; back leads out to the play button', async () => {
    const device = await browser.newDevice({ locale: 'fr-CA' });
    const packFiles = (tab) => tab.requests.filter((url) => url.includes('/services/sound/fr/'));
    const first = await Tab.open(device, browser.url);
    await first.pressPlay();
    await first.untilRoom('rm_menu');
    assert.ok(packFiles(first).length > 50);
    await first.page.close();

    const tab = await Tab.open(device, browser.url);
    await tab.pressPlay();
    await tab.untilRoom('rm_menu');
    assert.match((await tab.list()).heard.join(), /sound\/fr\//);
    assert.deepEqual(packFiles(tab), []);

    await tab.page.evaluate(() => history.back());
    const ok = await tab.find('dlg_btn');
    await tab.look('web-exit');
    await tab.tap(centreOf(ok));
    await tab.pressPlay();
    await tab.untilRoom('rm_menu');
    await device.close();
  });

  test('at the first launch a server that sends a byte every 15 s is given up, and the child is asked', async (t) => {
    // The French listing, which would come whole in half a minute at the slowest rate allowed.
    const sound = new URL('../../build/web/services/sound/', import.meta.url);
    const server = createServer(async (request, response) => {
      const path = new URL(request.url, 'http://any/').pathname.slice(1);
      const body = await readFile(new URL(path, sound)).catch(() => null);
      if (!body) return response.writeHead(404).end();
      response.writeHead(200, { 'Content-Length': body.length, 'Access-Control-Allow-Origin': '*' });
      for (let sent = 0; sent < body.length && !response.destroyed; ++sent) {
        await sleep(15_000);
        response.write(body.subarray(sent, sent + 1));
      }
      response.end();
    });
    server.listen(0, '127.0.0.1');
    await once(server, 'listening');
    const dripping = `http://127.0.0.1:${server.address().port}/`;

    const device = await browser.newDevice({ locale: 'fr-CA' });
    await device.route('**/services/sound/**', (route) =>
      route.continue({ url: dripping + new URL(route.request().url()).pathname.split('/services/sound/')[1] }),
    );
    const tab = await Tab.open(device, browser.url);
    await tab.pressPlay();
    await tab.untilRoom('rm_langSel');
    const began = Date.now();
    await tab.until('the question', () => tab.log.some((line) => line.endsWith('Check your network connection')));
    t.diagnostic(`asked after ${((Date.now() - began) / 1000).toFixed(1)} s`);
    assert.ok(Date.now() - began < 5 * 60_000);
    assert.equal((await tab.list()).room, 'rm_langSel');
    await device.close();
    server.closeAllConnections();
    server.close();
  });

  test('held upright: a late bundle is waited for, cancelled touches let go, hiding pauses', async () => {
    const device = await browser.newDevice(UPRIGHT);
    await skipIntro(device);
    await device.addInitScript(listen);
    let letThrough;
    const gate = new Promise((resolve) => (letThrough = resolve));
    // A request that has waited too long is given up by the page, which then asks again.
    await device.route('**/stage-0-*', (route) => gate.then(() => route.continue()).catch(() => {}));
    const tab = await Tab.open(device, browser.url);
    await tab.pressPlay();
    await openStage(tab, 0);
    await tab.page.locator('#waiting').waitFor();
    await tab.page.waitForFunction(() => window.output.state === 'suspended');
    await tab.look('web-waiting');
    letThrough();
    await tab.untilRoom('rm_puzzle');
    await tab.page.waitForFunction(() => window.output.state === 'running');
    await tab.look('web-upright');

    // Four fingers rest on the floor while the fifth takes a part.
    const { width, height } = await tab.canvasSize();
    assert.ok(width > height);
    const aside = { x: width * 0.3, y: height * 0.3 };
    const [part] = all(await tab.list(), 'puzle_part').sort((a, b) => a.y - b.y);
    const isAt = (place) => (one) => one.id === part.id && Math.abs(one.x - place.x) < width / 20;
    await tab.until('the part to be taken', async (listing) => {
      if (listing.instances.some(isAt(aside))) return true;
      if (tab.touching) await tab.lift();
      for (const id of [0, 1, 2, 3]) await tab.touch(id, { x: width * (0.5 + id / 10), y: height * 0.95 });
      await tab.touch(4, listing.instances.find(({ id }) => id === part.id));
      await tab.frames(3);
      await tab.touch(4, aside);
      await tab.frames(3);
    });
    await tab.lift('touchCancel');
    await tab.find('puzle_part', isAt(part));

    await setHidden(tab, true);
    await tab.page.waitForFunction(() => window.output.state === 'suspended');
    const { frame } = await tab.list();
    await tab.page.waitForTimeout(300);
    assert.equal((await tab.list()).frame, frame);
    await setHidden(tab, false);
    await tab.frames(2);
    await tab.page.waitForFunction(() => window.output.state === 'running');
    await device.close();
  });

  test("the page's own pictures are small enough for a poor line", async (t) => {
    const pictures = await pagePictures(browser.url);
    assert.ok(pictures.some((url) => /\/loading\.\w+$/.test(url)), 'the poster is among them');
    for (const url of pictures) {
      const bytes = (await (await fetch(url)).arrayBuffer()).byteLength;
      t.diagnostic(`${url.slice(browser.url.length)}: ${bytes} bytes`);
      assert.ok(bytes > 0 && bytes <= MOST_BYTES_OF_A_PAGE_PICTURE, `${url} has ${bytes} bytes`);
    }
  });

  test('on a poor line the loading bar counts the program from its first bytes', async (t) => {
    const device = await browser.newDevice();
    await device.addInitScript(watchTheBar);
    const tab = await Tab.open(device, browser.url, POOR_LINE);
    await tab.look('web-poor-line');
    const poster = await tab.page.waitForFunction(() =>
      performance.getEntriesByType('resource').find(({ name }) => /\/loading\.\w+$/.test(name))?.responseEnd,
    );
    const { counted, moved } = await (await tab.page.waitForFunction(() => window.bar.moved && window.bar)).jsonValue();
    const seconds = (ms) => `${(ms / 1000).toFixed(1)} s`;
    t.diagnostic(
      `at ${POOR_LINE.kbits} kbit/s the poster came after ${seconds(await poster.jsonValue())}, ` +
        `the bar counted its first byte after ${seconds(counted.at)} and grew by a pixel after ${seconds(moved.at)}`,
    );
    assert.equal(counted.scriptHasCome, false, 'the bar counts the program while it comes');
    assert.equal(moved.scriptHasCome, false, 'the bar moves while the program comes');
    await device.close();
  });

  test("on a poor line the screen shows the poster or the page's colour until the game draws", async (t) => {
    const seconds = (ms) => `${(ms / 1000).toFixed(1)} s`;
    const posterCame = (tab) =>
      tab.page.evaluate(() => performance.getEntriesByType('resource').some(({ name }) => name.includes('/loading.')));
    const tooBlack = [];
    // One window after the other, so that their looks leave the other tests the machine.
    for (const [name, shape] of Object.entries(WINDOWS)) {
      const device = await browser.newDevice(shape);
      const tab = await Tab.open(device, browser.url, POOR_LINE, 'commit');
      const began = Date.now();
      let worst = { share: 0, at: 0 };
      // A few looks a second are enough to see a black screen that lasts.
      const look = async () => {
        const share = await tab.blackShare();
        if (share > worst.share) worst = { share, at: Date.now() - began };
        await sleep(200);
      };
      // The poster races the program's files on the poor line. Once it has come and had time to be
      // shown, nothing on the screen waits for the line any more, so the rest may come at full speed.
      let came;
      while (!came || Date.now() - came < 3000) {
        await look();
        if (!came && (await posterCame(tab))) came = Date.now();
      }
      await tab.throttle(null);
      while (!(await tab.page.locator('#play').isVisible())) await look();
      await tab.pressPlay();
      while (!((await tab.list())?.frame > 0)) await look();
      const most = `${(worst.share * 100).toFixed(1)} % of the screen was black, after ${seconds(worst.at)}`;
      t.diagnostic(`${name}: the poster came after ${seconds(came - began)}; at most ${most}`);
      if (worst.share > MOST_BLACK) tooBlack.push(`${name}: ${most}`);
      await device.close();
    }
    assert.deepEqual(tooBlack, []);
  });

  test('a browser that will not be asked to keep the saves still plays', async () => {
    const device = await browser.newDevice();
    await device.addInitScript(() => {
      navigator.storage.persist = () => {
        throw new DOMException('not in this window', 'NotAllowedError');
      };
    });
    const tab = await Tab.open(device, browser.url);
    await tab.pressPlay();
    await tab.untilRoom('rm_menu');
    assert.match(tab.log.join('\n'), /the saves may be cleared: NotAllowedError/);
    await device.close();
  });

  test('under a strict site policy the game plays, and without WebAssembly the page says it cannot start', async (t) => {
    const cases = [
      ["default-src 'self'; script-src 'self' 'wasm-unsafe-eval'", true],
      // The least that the page needs.
      [LEAST_POLICY, true],
      ["default-src 'self'; script-src 'self'", false],
    ];
    for (const [policy, plays] of cases) {
      const site = await serveUnder(policy);
      // Nothing is routed here: a device that routes any request has no cache.
      const device = await browser.newDevice();
      await device.addInitScript(noteRefusals);
      const tab = await Tab.open(device, site.url);
      const refused = () => tab.page.evaluate(() => window.refused);
      if (plays) {
        await tab.pressPlay();
        await tab.untilRoom('rm_menu');
        assert.deepEqual(await refused(), []);
        assertCodeCameOnce(t, tab.received);
      } else {
        await tab.page.locator('#failure').waitFor();
        assert.match(await tab.page.locator('#failure').innerText(), /cannot start/);
        assert.deepEqual((await refused()).map((line) => line.split(':')[0]), ['script-src']);
        await tab.look('web-policy');
        await Promise.all([tab.page.waitForEvent('load'), tab.page.locator('#failure button').tap()]);
        await tab.page.locator('#failure').waitFor();
      }
      await device.close();
      site.close();
    }
  });

  test('a page that cannot start says why', async () => {
    const cases = [
      [/could not be loaded/, (device) => device.route('**/start-*', (route) => route.fulfill({ body: 'short' }))],
      [/could not be loaded/, (device) => device.route('**/orbit-crew.js', (route) => route.abort())],
      [/could not be loaded/, (device) => device.route('**/site.js', (route) => route.abort())],
      [/WebGL 2/, (device) => device.addInitScript(() => (HTMLCanvasElement.prototype.getContext = () => null))],
    ];
    for (const [message, spoil] of cases) {
      const device = await browser.newDevice();
      await spoil(device);
      const tab = await Tab.open(device, browser.url);
      await tab.page.locator('#failure').waitFor();
      assert.match(await tab.page.locator('#failure').innerText(), message);
      await tab.look('web-failure');
      await device.close();
    }
  });
});
