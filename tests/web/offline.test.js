// Plays build/web/ in Chromium as a tablet that has been online once and then has no network.

import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { mkdtemp, readFile, readdir, rm } from 'node:fs/promises';
import { STATUS_CODES, createServer, request as forward } from 'node:http';
import { networkInterfaces, tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { fileURLToPath } from 'node:url';
import { Tab, centreOf, openKeptDevice } from './device.js';

const SERVE = fileURLToPath(new URL('../../tools/web/serve', import.meta.url));
const BUNDLES = new URL('../../build/web/bundles/', import.meta.url);
/** A visit with everything kept asks only whether the page has changed. */
const MOST_BYTES_OF_A_SECOND_VISIT = 1500;

/** The intro is a minute of listening; the services switch it off. */
const CONFIGURATION = JSON.stringify({ intro_on: 0 });

const PAGE = new URL('../../build/web/index.html', import.meta.url);
/** The code folder of a new build, which holds this build's code under a name of its own. */
const NEW_CODE = 'code-000000000000';
/** A line that trickles carries a byte this often. */
const TRICKLE_MS = 2000;
/** Longer than the service worker waits for a page file before the kept one answers. */
const PAST_PATIENCE_MS = 4500;

/** The site's page, as the build whose code is in `code` has it. */
const pageOf = async (code) => (await readFile(PAGE, 'utf8')).replace(/code-[0-9a-f]{12}/g, code);
const codeOf = (page) => page.match(/code-[0-9a-f]{12}/)[0];
/** The code's list of the build's files, as text. */
const siteFileOf = (code) => readFile(new URL(`../../build/web/${code}/site.js`, import.meta.url), 'utf8');
/**
 * The bundles' pieces of a build that has the same contents under other names: each digest is
 * turned about, digit by digit, and turned back the same way.
 */
const turnBundles = (text) =>
  text.replace(/(bundles\/[^/"]+-)([0-9a-f]{12})(\.[a-z]+)/g, (_, stem, digest, suffix) => {
    const turned = [...digest].map((digit) => (15 - parseInt(digit, 16)).toString(16)).join('');
    return `${stem}${turned}${suffix}`;
  });

/** Has `write` send `bytes` a byte at a time, as a line that carries next to nothing, then `end()`. */
function trickle(socket, bytes, write, end) {
  let at = 0;
  const next = setInterval(() => {
    if (at < bytes.length) return write(bytes.subarray(at, ++at));
    clearInterval(next);
    end();
  }, TRICKLE_MS);
  socket.once('close', () => clearInterval(next));
}

/**
 * Answers as a weak line carries it: with a trickle of the whole answer, head first, or with the
 * head at once and a trickle of the body.
 */
function answerSlowly(response, line, status, headers, body) {
  const { socket } = response;
  // The browser may have given up while the answer was being fetched.
  if (!socket || socket.destroyed) return;
  const whole = { ...headers, 'content-length': body.length };
  delete whole['transfer-encoding'];
  if (line === 'trickles') {
    const lines = Object.entries({ ...whole, connection: 'close' }).map(([name, value]) => `${name}: ${value}`);
    const head = Buffer.from([`HTTP/1.1 ${status} ${STATUS_CODES[status]}`, ...lines, '', ''].join('\r\n'));
    return trickle(socket, Buffer.concat([head, body]), (bytes) => socket.write(bytes), () => socket.end());
  }
  response.writeHead(status, whole);
  response.flushHeaders();
  trickle(socket, body, (bytes) => response.write(bytes), () => response.end());
}

/**
 * Serves build/web/ as `./play --web` does, through a door in front of it that counts the bytes that
 * it sends, drops the connection of each request that `refuses(path)`, holds each back until the
 * promise that `holds(path)` gives (if any) has settled, and can be shut for good. It can also put
 * up a new build, and answer as a weak line does. Nothing is routed in the browser, which would
 * then cache nothing.
 */
async function openSite({ host = '127.0.0.1', refuses = () => false, holds = () => null } = {}) {
  /** A page that the door gives in place of the site's own, as a new build's. */
  let page = null;
  /** The new build's site.js, where its bundles have names of their own. */
  let newSiteFile = null;
  /** How the line carries the answers: null for at full speed, 'answers nothing', 'trickles' or 'trickles the body'. */
  let weakLine = null;
  const code = codeOf(await readFile(PAGE, 'utf8'));
  const siteFile = await siteFileOf(code);
  const server = spawn(SERVE, ['--no-build', '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const [line] = await once(server.stdout, 'data');
  const behind = new URL(String(line).match(/http\S+/)[0]);
  let sent = 0;
  const open = new Set();
  const door = createServer(async (request, response) => {
    if (refuses(request.url)) return request.socket.destroy();
    await holds(request.url);
    if (request.socket.destroyed) return;
    // The connection stays open, and nothing ever comes.
    if (weakLine === 'answers nothing') return;
    const line = weakLine;
    const answer = (status, headers, body) => {
      if (line) answerSlowly(response, line, status, headers, Buffer.from(body));
      else response.writeHead(status, headers).end(body);
    };
    if (page && /^\/(index\.html)?(\?|$)/.test(request.url)) {
      return answer(200, { 'content-type': 'text/html', 'cache-control': 'no-cache' }, page);
    }
    if (request.url.endsWith('/config.json')) {
      return answer(200, { 'content-type': 'application/json', 'cache-control': 'no-cache' }, CONFIGURATION);
    }
    if (newSiteFile && request.url === `/${NEW_CODE}/site.js`) {
      return answer(200, { 'content-type': 'text/javascript', 'cache-control': 'no-cache' }, newSiteFile);
    }
    const { method, headers } = request;
    let path = request.url.replace(`/${NEW_CODE}/`, `/${code}/`);
    if (newSiteFile && request.url.startsWith('/bundles/') && newSiteFile.includes(`"${request.url.slice(1)}"`)) {
      path = turnBundles(path);
    }
    const onward = forward({ host: behind.hostname, port: behind.port, method, path, headers }, async (reply) => {
      if (!line) {
        response.writeHead(reply.statusCode, reply.headers);
        return reply.pipe(response);
      }
      const body = [];
      for await (const chunk of reply) body.push(chunk);
      answer(reply.statusCode, reply.headers, Buffer.concat(body));
    });
    onward.on('error', () => response.destroy());
    request.pipe(onward);
  });
  door.on('connection', (socket) => {
    open.add(socket);
    socket.on('close', () => {
      sent += socket.bytesWritten;
      open.delete(socket);
    });
  });
  door.listen(0, host);
  await once(door, 'listening');
  return {
    url: `http://${host}:${door.address().port}/`,
    sent: () => [...open].reduce((sum, socket) => sum + socket.bytesWritten, sent),
    /** Puts up a new build with the page `text`; its bundles are the same files, or renamed ones of its own. */
    answerPage(text, { ownBundles = false } = {}) {
      page = text;
      newSiteFile = ownBundles ? turnBundles(siteFile) : null;
    },
    weaken: (line) => (weakLine = line),
    shut() {
      door.close();
      door.closeAllConnections();
      server.kill();
    },
  };
}

/** Where a site that has moved sends its visitors. */
const MOVED = '/moved.html';

/**
 * Stands in front of `site` as a proxy does: it passes everything on until `answerAll(status)`,
 * and then answers every request itself, with an error page of its own or, for a redirect, by
 * sending it to a page saying that the game has moved.
 */
async function openProxy(site) {
  let status = null;
  const behind = new URL(site.url);
  const proxy = createServer((request, response) => {
    if (request.url === MOVED) return response.writeHead(200, { 'content-type': 'text/html' }).end('<h1>The game has moved</h1>');
    if (status >= 300 && status < 400) return response.writeHead(status, { location: MOVED }).end();
    if (status) return response.writeHead(status, { 'content-type': 'text/html' }).end(`<h1>${status} ${STATUS_CODES[status]}</h1>`);
    const { method, url: path, headers } = request;
    const onward = forward({ host: behind.hostname, port: behind.port, method, path, headers }, (reply) => {
      response.writeHead(reply.statusCode, reply.headers);
      reply.pipe(response);
    });
    onward.on('error', () => response.destroy());
    request.pipe(onward);
  });
  proxy.listen(0, behind.hostname);
  await once(proxy, 'listening');
  return {
    url: `http://${behind.hostname}:${proxy.address().port}/`,
    answerAll: (answer) => (status = answer),
    shut() {
      proxy.close();
      proxy.closeAllConnections();
      site.shut();
    },
  };
}

const all = ({ instances }, object) => instances.filter((one) => one.object === object);
const keptFiles = (tab) => tab.page.evaluate(async () => (await (await caches.open('orbit-crew')).keys()).map(({ url }) => url));

/** Taps the stage once the menu has settled and the services have answered, or failed to. */
async function openStage(tab, index) {
  await tab.untilRoom('rm_menu');
  await tab.until('the configuration', () => tab.log.some((line) => line.startsWith('Enable intro:')));
  await tab.tap(all(await tab.list(), 'btn_game')[index]);
}

/** With no network the other-games button says so, as on a device, and opens nothing. */
async function askForOtherGames(tab) {
  const pages = tab.page.context().pages().length;
  const other = centreOf(await tab.find('btnOther'));
  const noInternet = ({ sprite }) => sprite.endsWith('spr_dlg5_6.png');
  await tab.until('the dialog', async (listing) => {
    if (all(listing, 'dlg_pic').some(noInternet)) return true;
    // Every third run asks first whether the game may be rated.
    const [close] = all(listing, 'btn_close');
    if (all(listing, 'dlg_pic').length > 0) await tab.tap(centreOf(close));
    else if (all(listing, 'dlg').length === 0) await tab.tap(other);
    await tab.frames(10);
  });
  assert.equal(tab.page.context().pages().length, pages);
  await tab.tap(centreOf(await tab.find('dlg_btn')));
  await tab.until('the dialog to close', (listing) => all(listing, 'dlg').length === 0);
}

/**
 * A first visit online, on a profile of its own, that plays up to the menu. `restart()` closes the
 * browser and starts it again on the same profile, as its `device`.
 */
async function visitOnce(siteOptions) {
  const profile = await mkdtemp(join(tmpdir(), 'orbit-crew-'));
  const site = await openSite(siteOptions);
  const visit = { site, device: await openKeptDevice(profile) };
  visit.tab = await Tab.open(visit.device, site.url);
  await visit.tab.pressPlay();
  await visit.tab.untilRoom('rm_menu');
  visit.restart = async (options) => {
    await visit.device.close();
    visit.device = await openKeptDevice(profile, options);
    return visit.device;
  };
  visit.end = async () => {
    await visit.device.close();
    site.shut();
    await rm(profile, { recursive: true, force: true });
  };
  return visit;
}

/** The code folder that the page in `tab` runs from. */
const runningCode = (tab) => tab.page.evaluate(() => document.querySelector('script[type=module]').src.match(/code-[0-9a-f]{12}/)[0]);

describe('the game with no network', { concurrency: true }, () => {
  test('after one visit online a reload, a new page and a restart play with the progress and the voices', async (t) => {
    const profile = await mkdtemp(join(tmpdir(), 'orbit-crew-'));
    const site = await openSite();
    let device = await openKeptDevice(profile, { locale: 'fr-CA' });
    const first = await Tab.open(device, site.url);
    await first.page.locator('#play').waitFor();
    const firstBytes = site.sent();
    await first.pressPlay();
    await first.untilRoom('rm_menu');
    await first.quiet();
    const pieces = await readdir(BUNDLES);
    const kept = await keptFiles(first);
    assert.deepEqual(pieces.filter((piece) => !kept.includes(`${site.url}bundles/${piece}`)), [], 'every bundle is kept');
    const wholeVisit = site.sent();

    const before = site.sent();
    await first.page.reload();
    await first.page.locator('#play').waitFor();
    const secondBytes = site.sent() - before;
    t.diagnostic(
      `a first visit: ${firstBytes} bytes before the play button, ${(wholeVisit / 1e6).toFixed(2)} MB with all that is ` +
        `kept; a second visit: ${secondBytes} bytes before the play button`,
    );
    assert.ok(secondBytes <= MOST_BYTES_OF_A_SECOND_VISIT);
    await first.page.close();

    site.shut();
    await device.setOffline(true);
    const visits = [
      ['a reload', async (tab) => (await tab.page.reload(), tab)],
      ['a new page', async (tab) => (await tab.page.close(), Tab.open(device, site.url))],
      [
        'a restart',
        async (tab) => {
          await device.close();
          device = await openKeptDevice(profile, { locale: 'fr-CA', offline: true });
          return Tab.open(device, site.url);
        },
      ],
    ];
    let tab = await Tab.open(device, site.url);
    for (const [session, [name, visit]] of visits.entries()) {
      tab = await visit(tab);
      tab.log.length = 0;
      await tab.pressPlay();
      await tab.untilRoom('rm_menu');
      assert.match(tab.log.join('\n'), new RegExp(`logo:\\{"start":"${session + 2}"\\}`), `${name}: the sessions are counted on`);
      assert.doesNotMatch(tab.log.join('\n'), /language_menu/, `${name}: the language is kept`);
      await tab.until(`${name}: a French voice`, ({ heard }) => heard.some((file) => file.startsWith('sound/fr/')));
      assert.equal(await tab.page.evaluate(() => navigator.onLine), false);
      await askForOtherGames(tab);
    }
    await tab.look('web-offline-menu');
    // With no network the services cannot switch the intro off, so it comes first.
    await openStage(tab, 0);
    const puzzle = await tab.untilRoom('rm_puzzle');
    assert.equal(all(puzzle, 'puzle_el').length, 6);
    await tab.look('web-offline-puzzle');
    await device.close();
    await rm(profile, { recursive: true, force: true });
  });

  test('a stage that has not come says so, and "Try again" brings the game back with the progress', async () => {
    const { site, device, tab, end } = await visitOnce({ refuses: (path) => path.includes('/stage-0-') });
    // The start is kept, the stage it leads to is not.
    await tab.until('the start to be kept', async () => (await keptFiles(tab)).some((url) => url.includes('/bundles/start-')));
    site.shut();
    await device.setOffline(true);

    await openStage(tab, 0);
    const failure = tab.page.locator('#failure');
    await failure.waitFor();
    assert.match(await failure.innerText(), /could not be loaded/);
    await tab.look('web-offline-failure');
    tab.errors.length = 0;
    tab.log.length = 0;
    await failure.getByText('Try again').tap();
    await tab.pressPlay();
    await tab.untilRoom('rm_menu');
    assert.match(tab.log.join('\n'), /logo:\{"start":"2"\}/, 'this is the second session');
    await end();
  });

  test('a visit to a new build that ends before it is kept leaves the kept game to start with no network', async () => {
    const { site, device, tab, end } = await visitOnce({ refuses: (path) => path.startsWith('/code-000000000000/') });
    await tab.quiet();

    // The new build's page is there, but the visit never gets its code.
    site.answerPage(await pageOf(NEW_CODE));
    await tab.page.reload();
    await tab.page.locator('#failure').waitFor();
    site.shut();
    await device.setOffline(true);

    await tab.page.reload();
    await tab.page.locator('#play:visible, #failure:visible').first().waitFor();
    assert.equal(await tab.page.locator('#failure').isVisible(), false, 'the kept page is the one whose files are kept');
    await tab.pressPlay();
    await tab.untilRoom('rm_menu');
    await end();
  });

  test('a new build put up while the page waits at the play button leaves the kept game to start, until a visit keeps the new one', async () => {
    const visit = await visitOnce();
    const { site, device, tab } = visit;
    await tab.quiet();
    const build = await runningCode(tab);
    const startWithNoNetwork = async (code, why) => {
      await device.setOffline(true);
      await tab.page.reload();
      await tab.page.locator('#play:visible, #failure:visible').first().waitFor();
      assert.equal(await tab.page.locator('#failure').isVisible(), false, why);
      await tab.pressPlay();
      await tab.untilRoom('rm_menu');
      assert.equal(await runningCode(tab), code, why);
      await device.setOffline(false);
    };

    // The page has come from the network when the new build is put up; then the child taps play.
    await tab.page.reload();
    await tab.page.locator('#play').waitFor();
    site.answerPage(await pageOf(NEW_CODE));
    await tab.pressPlay();
    await tab.untilRoom('rm_menu');
    await tab.quiet();
    await startWithNoNetwork(build, 'the kept build starts with no network');

    await tab.page.reload();
    await tab.pressPlay();
    await tab.untilRoom('rm_menu');
    assert.equal(await runningCode(tab), NEW_CODE, 'the next visit online moves to the new build');
    await tab.quiet();
    assert.deepEqual((await keptFiles(tab)).filter((url) => url.includes(`/${build}/`)), [], "the earlier build's code is dropped");
    await startWithNoNetwork(NEW_CODE, 'the new build starts with no network once it is kept');
    await visit.end();
  });

  test('two tabs that keep two builds at once leave a kept game that starts with no network', async (t) => {
    const { bundles } = JSON.parse((await siteFileOf(codeOf(await readFile(PAGE, 'utf8')))).replace(/^export default |;\s*$/g, ''));
    const lastPiece = `/${bundles.at(-1).pieces.at(-1).url}`;
    const builds = [
      ['a new build with bundles of its own', { ownBundles: true }],
      ['a new build that shares every bundle', { ownBundles: false }],
    ];
    for (const [build, { ownBundles }] of builds) {
      let release;
      const lastPieceHeld = new Promise((resolve) => (release = resolve));
      let lastPieceAsked = false;
      let slowPageFiles = false;
      const holds = (path) => {
        if (path === lastPiece) {
          lastPieceAsked = true;
          return lastPieceHeld;
        }
        if (slowPageFiles && /^\/(app\.webmanifest|icon\.png)$/.test(path)) return sleep(PAST_PATIENCE_MS);
      };
      const visit = await visitOnce({ holds });
      const { site, device, tab: first } = visit;
      // The first tab has kept its page and waits for the last piece of its last bundle.
      await first.until('the last piece to be asked for', () => lastPieceAsked);

      site.answerPage(await pageOf(NEW_CODE), { ownBundles });
      slowPageFiles = true;
      const second = await Tab.open(device, site.url);
      let keepsItsPageFiles = false;
      second.page.on('request', (request) => {
        if (request.url() === `${site.url}app.webmanifest` && request.resourceType() === 'fetch') keepsItsPageFiles = true;
      });
      await second.pressPlay();
      // The second tab has found its code kept and waits for its manifest: now the first ends its keeping.
      await second.until('the manifest to be kept', () => keepsItsPageFiles);
      release();
      await second.untilRoom('rm_menu');
      await Promise.all([first.quiet(), second.quiet()]);

      // A tablet short of room empties the browser's own cache; only what was kept is left.
      site.shut();
      await second.protocol.send('Network.clearBrowserCache');
      await first.page.close();
      await second.page.close();
      await device.setOffline(true);
      const tab = await Tab.open(device, site.url);
      await tab.page.locator('#play:visible, #failure:visible').first().waitFor();
      assert.equal(await tab.page.locator('#failure').isVisible(), false, `${build}: the kept page finds its files`);
      await tab.pressPlay();
      await tab.untilRoom('rm_menu');
      assert.equal(await runningCode(tab), NEW_CODE, `${build}: the build kept last is the one kept`);
      t.diagnostic(`${build}: the kept game started with no network`);
      await visit.end();
    }
  });

  test('a page kept at the moment another tab drops the other build never names code that is gone', async () => {
    const visit = await visitOnce();
    const { site, device } = visit;
    await visit.tab.quiet();
    const tab = await Tab.open(device, site.url);
    await visit.tab.page.close();
    site.answerPage(await pageOf(NEW_CODE));
    // Build B's code is kept, then its page, while the keeping of build A drops all that is not A's,
    // the two starting a few milliseconds apart: each must come whole before or after the other.
    const broken = await tab.page.evaluate(async (newCode) => {
      const code = new URL('.', document.querySelector('script[type=module]').src).href;
      const old = code.match(/code-[0-9a-f]{12}/)[0];
      const { Keeper } = await import(`${code}offline.js`);
      const keeper = new Keeper(navigator.serviceWorker);
      const cache = await caches.open('orbit-crew');
      const page = new URL('.', location.href).href;
      const oldFiles = (await cache.keys()).map(({ url }) => ({ url, size: null }));
      const oldPage = await (await cache.match(page)).text();
      const oldCode = oldFiles.filter(({ url }) => url.includes(old));
      const newFiles = oldCode.map(({ url }) => ({ url: url.replace(old, newCode), size: null }));
      const fetchAsItIs = globalThis.fetch;
      const broken = [];
      for (let apart = 0; apart < 20; ++apart) {
        await cache.put(page, new Response(oldPage, { headers: { 'content-type': 'text/html' } }));
        for (const [i, { url }] of newFiles.entries()) await cache.put(url, await cache.match(oldCode[i].url));
        let dropping = null;
        globalThis.fetch = async (url, options) => {
          const response = await fetchAsItIs(url, options);
          if (url === page) {
            dropping = keeper.dropAllBut(oldFiles, page, old);
            await new Promise((resolve) => setTimeout(resolve, apart));
          }
          return response;
        };
        await keeper.keep([...newFiles, { url: page, fresh: true, names: newCode }], async () => new AbortController().signal);
        await dropping;
        globalThis.fetch = fetchAsItIs;
        if (!(await (await cache.match(page)).text()).includes(newCode)) continue;
        for (const { url } of newFiles) {
          if (!(await cache.match(url))) {
            broken.push(apart);
            break;
          }
        }
      }
      return broken;
    }, NEW_CODE);
    assert.deepEqual(broken, [], 'milliseconds apart at which the kept page names code that is gone');
    await visit.end();
  });

  test('on a line that answers nothing, or next to nothing, the kept game starts within seconds and plays', async (t) => {
    const visit = await visitOnce();
    const { site } = visit;
    let { tab } = visit;
    await tab.quiet();
    // Each start only shows the page, so that the time counted is that of the line.
    const starts = [
      ['answers nothing', 'a new page', async () => (await tab.page.close(), Tab.open(visit.device, site.url, undefined, 'commit'))],
      ['trickles', 'a reload', async () => (await tab.page.reload({ waitUntil: 'commit' }), tab)],
      ['trickles the body', 'a restart', async () => Tab.open(await visit.restart(), site.url, undefined, 'commit')],
    ];
    for (const [line, name, start] of starts) {
      site.weaken(line);
      const began = Date.now();
      tab = await start();
      await tab.page.locator('#play:visible, #failure:visible').first().waitFor();
      t.diagnostic(`${name} on a line that ${line}: the play button after ${((Date.now() - began) / 1000).toFixed(1)} s`);
      assert.equal(await tab.page.locator('#failure').isVisible(), false, `${name} on a line that ${line}`);
      await tab.pressPlay();
      await tab.untilRoom('rm_menu');
    }
    // The services' requests are on that line too; the stage waits for none of them.
    await tab.page.evaluate(() => {
      window.longestFrame = 0;
      let last = performance.now();
      const next = (time) => {
        window.longestFrame = Math.max(window.longestFrame, time - last);
        last = time;
        requestAnimationFrame(next);
      };
      requestAnimationFrame(next);
    });
    await openStage(tab, 0);
    const puzzle = await tab.untilRoom('rm_puzzle');
    assert.equal(all(puzzle, 'puzle_el').length, 6);
    t.diagnostic(`the longest frame from the menu to the puzzle: ${(await tab.page.evaluate(() => window.longestFrame)).toFixed(0)} ms`);
    await visit.end();
  });

  test('a server in trouble, or a site taken down, leaves the kept game to start and play; a site that has moved is followed', async (t) => {
    const profile = await mkdtemp(join(tmpdir(), 'orbit-crew-'));
    const proxy = await openProxy(await openSite());
    let device = await openKeptDevice(profile);
    // Before anything is kept, the server's own page shows.
    proxy.answerAll(502);
    let tab = await Tab.open(device, proxy.url, undefined, 'commit');
    await tab.page.getByText('502 Bad Gateway').waitFor();
    proxy.answerAll(null);
    await tab.page.reload({ waitUntil: 'commit' });
    await tab.pressPlay();
    await tab.untilRoom('rm_menu');
    await tab.quiet();
    const pieces = await readdir(BUNDLES);
    await tab.until('every bundle to be kept', async () => {
      const kept = await keptFiles(tab);
      return pieces.every((piece) => kept.includes(`${proxy.url}bundles/${piece}`));
    });
    // The server answers everything with its error page: the page, its manifest and icon, the services.
    const starts = [
      [502, 'a new page', async () => (await tab.page.close(), Tab.open(device, proxy.url, undefined, 'commit'))],
      [503, 'a reload', async () => (await tab.page.reload({ waitUntil: 'commit' }), tab)],
      [
        500,
        'a restart',
        async () => {
          await device.close();
          device = await openKeptDevice(profile);
          return Tab.open(device, proxy.url, undefined, 'commit');
        },
      ],
      [404, 'a reload', async () => (await tab.page.reload({ waitUntil: 'commit' }), tab)],
    ];
    for (const [status, name, start] of starts) {
      proxy.answerAll(status);
      const began = Date.now();
      tab = await start();
      await tab.page.locator('#play:visible, #failure:visible, h1').first().waitFor();
      const seconds = ((Date.now() - began) / 1000).toFixed(1);
      const played = await tab.page.locator('#play').isVisible();
      const shown = played ? 'the play button' : JSON.stringify((await tab.page.locator('body').innerText()).trim());
      t.diagnostic(`${name} while the server answers ${status}: ${shown} after ${seconds} s`);
      assert.ok(played, `${name} while the server answers ${status} shows ${shown}`);
      await tab.pressPlay();
      await tab.untilRoom('rm_menu');
    }
    await openStage(tab, 0);
    const puzzle = await tab.untilRoom('rm_puzzle');
    assert.equal(all(puzzle, 'puzle_el').length, 6);

    proxy.answerAll(301);
    await tab.page.reload();
    await tab.page.getByText('The game has moved').waitFor();
    await device.close();
    proxy.shut();
    await rm(profile, { recursive: true, force: true });
  });

  test('over plain HTTP on a home network, where nothing is kept, the game plays as before', async (t) => {
    const address = Object.values(networkInterfaces())
      .flat()
      .find(({ family, internal }) => family === 'IPv4' && !internal)?.address;
    if (!address) return t.skip('this machine has no network address');
    const site = await openSite({ host: address });
    const profile = await mkdtemp(join(tmpdir(), 'orbit-crew-'));
    const device = await openKeptDevice(profile);
    const tab = await Tab.open(device, site.url);
    assert.equal(await tab.page.evaluate(() => 'serviceWorker' in navigator), false, 'an insecure page has no service worker');
    await tab.pressPlay();
    await openStage(tab, 0);
    await tab.untilRoom('rm_puzzle');
    await device.close();
    site.shut();
    await rm(profile, { recursive: true, force: true });
  });

  test('a browser that has no room to keep the game plays it online', async () => {
    const profile = await mkdtemp(join(tmpdir(), 'orbit-crew-'));
    const site = await openSite();
    const device = await openKeptDevice(profile);
    const page = device.pages()[0] ?? (await device.newPage());
    const protocol = await device.newCDPSession(page);
    await protocol.send('Storage.overrideQuotaForOrigin', { origin: new URL(site.url).origin, quotaSize: 4e6 });
    const tab = await Tab.open(device, site.url);
    await tab.pressPlay();
    await tab.untilRoom('rm_menu');
    await tab.quiet();
    const kept = await keptFiles(tab);
    const pieces = await readdir(BUNDLES);
    assert.ok(pieces.some((piece) => !kept.includes(`${site.url}bundles/${piece}`)), 'the browser has not kept it all');
    await openStage(tab, 0);
    await tab.untilRoom('rm_puzzle');
    await device.close();
    site.shut();
    await rm(profile, { recursive: true, force: true });
  });
});
