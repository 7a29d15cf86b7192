// Loads the game, then runs it from each tap on the play button until it ends.

import { Assets, download } from './assets.js';
import { device } from './device.js';
import { Input } from './input.js';
import * as network from './network.js';
import { Keeper } from './offline.js';
import { runFrames } from './pace.js';
import { Screen } from './screen.js';
import site from './site.js';
import { Sound } from './sound.js';
import { Storage } from './storage.js';
import { Typesetter } from './typesetter.js';

const element = (id) => document.getElementById(id);
const show = (state) => (document.body.dataset.state = state);
const fillBar = (id, part) => element(id).style.setProperty('--done', part);

const screen = new Screen(element('game'));
/** The device, as the program's host sees it. */
const page = { screen, input: new Input(screen), typesetter: new Typesetter(), device, network };
let program;
let sound;
/** Keeps the game for playing with no network, where the browser can. */
let keeper = null;
let keeping = false;
/** The running frame, which may be waiting for a bundle. */
let frame;

const bundleWatcher = {
  waiting() {
    sound.hold(true);
    fillBar('waiting', 0);
    show('waiting');
  },
  progress(part) {
    fillBar('waiting', part);
  },
  failing() {
    showFailure('The next part of the game could not be loaded. Check the connection.');
  },
  arrived() {
    sound.hold(false);
    show('playing');
  },
};

/** Each file's contents, when it has come; the bar counts them all. */
function downloadWithProgress(files) {
  const sum = (numbers) => numbers.reduce((total, number) => total + number);
  const total = sum(files.map(({ size }) => size));
  const done = files.map(() => 0);
  const progressOf = (index) => (bytes) => {
    done[index] = bytes;
    fillBar('loading', sum(done) / total);
  };
  return files.map((file, index) => download(file, progressOf(index)));
}

/** The program's code, which comes beside this file. */
const programCode = new URL('orbit-crew.js', import.meta.url).href;

async function load() {
  const code = { pieces: [{ url: programCode, size: site.script }], size: site.script };
  const [codeHasCome, ...rest] = downloadWithProgress([code, site.program, site.bundles[0]]);
  // The code is fetched first so that the bar can count it; its module is then read from that
  // same address, which the browser's cache answers.
  const programModule = codeHasCome.then(() => import(programCode));
  const [{ default: createProgram }, wasmBinary, firstBundle] = await Promise.all([programModule, ...rest]);
  // The program is handed its binary, so it looks for no file beside its code.
  program = await createProgram({ wasmBinary, page });
  sound = new Sound(program.AL);
  page.storage = new Storage(program.FS);
  page.assets = new Assets(program.FS, site.bundles, firstBundle, bundleWatcher);
  await Promise.all([page.storage.restore(), page.typesetter.addFonts(page.assets.filesIn('fonts'))]);
  // A child who has played before may go on at any stage.
  if (page.storage.empty) page.assets.fetchNext();
  else page.assets.fetchAll();
}

/** Once the child plays, the whole game follows into the browser's keeping, after what is needed now. */
function keepTheGame() {
  keeping = true;
  // The page is kept under its folder's address, however it was opened.
  const folder = new URL('.', location.href).href;
  const here = (name) => new URL(name, folder).href;
  const code = new URL('.', import.meta.url).href;
  const codeFolder = code.slice(here('').length);
  const codeFiles = site.code.map((name) => new URL(name, code).href);
  const program = site.program.pieces.map(({ url, size }) => ({ url: here(url), size }));
  // The page last, so that it is kept for a start with no network only once what it needs is, and
  // only while the server still has this build's page, which names the code just kept.
  const files = [
    ...codeFiles.map((url) => ({ url, size: null })),
    ...program,
    ...['app.webmanifest', 'icon.png'].map((name) => ({ url: here(name), fresh: true })),
    { url: here(''), fresh: true, names: codeFolder },
  ];
  page.assets.keep(keeper, files, here(''), codeFolder).catch((error) => console.warn(error));
}

async function play() {
  const address = (url) => url && new URL(url, location.href).href;
  show('playing');
  // From a tap, as some browsers put the question to whoever holds the device.
  page.storage.askToKeep();
  if (keeper && !keeping) keepTheGame();
  page.input.start();
  program.start(page.assets.folder, page.storage.folder, address(site.services), address(site.analytics));
  screen.takeOver();
  const { output } = sound;
  await runFrames(program.framesASecond, async () => {
    const going = await (frame = program.frame());
    // The canvas is black until the game has drawn on it; the poster stands in for it until then.
    document.body.dataset.drawn = '';
    return going;
  });
  output?.close();
  page.storage.changed();
  page.input.stop();
  screen.letSleep();
  show('ready');
}

function crash(error) {
  console.error(error);
  sound.hold(true);
  page.input.stop();
  showFailure('Something went wrong, and the game has stopped.');
}

/** Whether the site's security policy lets the page compile WebAssembly, tried on the smallest module. */
function mayCompile() {
  try {
    new WebAssembly.Module(new Uint8Array([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]));
    return true;
  } catch {
    return false;
  }
}

/** A browser that is short of memory takes the pictures away; the game then starts afresh. */
function reloadWhenSeen() {
  if (document.hidden) document.addEventListener('visibilitychange', reloadWhenSeen);
  else location.reload();
}

async function main() {
  // The program finds this same context on the canvas.
  const plain = { alpha: false, depth: false, antialias: false };
  if (!window.WebAssembly || !screen.canvas.getContext('webgl2', plain)) {
    return showFailure('This browser cannot show the game: it needs WebGL 2 and WebAssembly.');
  }
  if (!mayCompile()) {
    return showFailure("The game cannot start here: this site's security policy does not allow WebAssembly.");
  }
  screen.canvas.addEventListener('webglcontextlost', reloadWhenSeen);
  await load();
  if (!program.openGraphics()) throw new Error('no WebGL 2 context');
  element('play').addEventListener('click', () => play().catch(crash));
  window.orbitCrew = { list: () => Promise.resolve(frame).then(() => program.list()) };
  show('ready');
  // Only now, so that the first visit fetches nothing more before the play button.
  keeper = Keeper.start();
}

main().catch((error) => {
  console.error(error);
  showFailure();
});
