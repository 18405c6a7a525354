// The web page in headless Chromium, played as a phone would: touches on the canvas, the first
// level won with the solver's swipes, the progress kept over a reload, even one at the instant
// of the win; the level editor: a level painted, proven, played and shared, its link played
// outside the progress; the page as an app put on the home screen: its manifest and icons, the
// safe area, playing with the server gone, and a new build taking over.
//
// Settings (tests/web/run sets them):
//   BRICKLOOP_WEB_PAGE  the built page folder (build/web/page)
//   BRICKLOOP_WEB_PROGRAM  the linked program it was made from (build/web/program)
//   BRICKLOOP_SOLVE     the level solver, for the first level's swipes
//   BRICKLOOP_ASSETS    the asset folder the page was built with (default: assets/)
//   BRICKLOOP_CHROMIUM  the browser (default: chromium on PATH)
//   BRICKLOOP_WEB_OUT   folder for screenshots and measured figures
//   BRICKLOOP_CHROMIUM_ARGS  more browser switches, separated by spaces (to try a fault)
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';

import { bundle } from '../../web/bundle.mjs';
import { startServer } from '../../web/serve.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const PAGE_DIR = process.env.BRICKLOOP_WEB_PAGE || path.join(ROOT, 'build/web/page');
const PROGRAM_DIR = process.env.BRICKLOOP_WEB_PROGRAM || path.join(ROOT, 'build/web/program');
const OUT_DIR = process.env.BRICKLOOP_WEB_OUT || path.join(ROOT, 'build/web/test-output');
const SOLVER = process.env.BRICKLOOP_SOLVE;
const ASSETS = process.env.BRICKLOOP_ASSETS || path.join(ROOT, 'assets');
const CHROMIUM = process.env.BRICKLOOP_CHROMIUM || 'chromium';

// A small phone held upright. Software rendering is slow: the fewer pixels, the faster a frame.
const PHONE = { width: 360, height: 640, scale: 2 };
const LOAD_TIMEOUT = 90_000;
const PLAY_TIMEOUT = 180_000;

let server;
let baseUrl;

function browserArgs(extra = []) {
  const args = [
    // WebGL 2 on the CPU, as the machine has no graphics hardware.
    '--enable-unsafe-swiftshader',
    '--use-angle=swiftshader',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-extensions',
    ...extra,
    ...(process.env.BRICKLOOP_CHROMIUM_ARGS || '').split(/\s+/).filter(Boolean),
  ];
  // Chromium's sandbox refuses to start as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}

async function launch(extraArgs, options = {}) {
  return chromium.launch({ executablePath: CHROMIUM, headless: true, args: browserArgs(extraArgs), ...options });
}

async function phoneContext(browser) {
  return browser.newContext({
    viewport: { width: PHONE.width, height: PHONE.height },
    deviceScaleFactor: PHONE.scale,
    hasTouch: true,
    isMobile: true,
  });
}

// Console lines of the page, errors (and uncaught exceptions) kept apart.
function watchConsole(page) {
  const seen = { errors: [], lines: [] };
  page.on('console', (m) => {
    const line = `${m.type()}: ${m.text()}`;
    seen.lines.push(line);
    // WebGL reports a call it refused as a warning; for the game it is a fault all the same.
    if (m.type() === 'error' || /GL_INVALID|WebGL: INVALID/.test(m.text())) seen.errors.push(line);
  });
  page.on('pageerror', (e) => seen.errors.push(`exception: ${e.message}`));
  return seen;
}

function status(page) {
  return page.evaluate(() => (window.Module && window.Module.gameStatus) || null);
}

// What the page says when it gave up (web/index.html's fail), or null.
function failureOf(page) {
  return page.evaluate(() =>
    document.documentElement.dataset.failed ? document.getElementById('message').textContent : null);
}

async function waitForStatus(page, description, predicate, timeout = PLAY_TIMEOUT) {
  const started = Date.now();
  let last = null;
  while (Date.now() - started < timeout) {
    const failed = await failureOf(page);
    if (failed) throw new Error(`the page gave up waiting for ${description}: ${failed}`);
    last = await status(page);
    if (last && predicate(last)) return last;
    await page.waitForTimeout(100);
  }
  throw new Error(`timed out waiting for ${description}; last status: ${JSON.stringify(last)}`);
}

// The progress record as the browser's storage holds it (the save folder's database), decoded.
function storedProgress(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('/save');
    open.onerror = () => resolve(null);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) return resolve(null);
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/save/qzpp');
      get.onerror = () => resolve(null);
      get.onsuccess = () => {
        const entry = get.result;
        db.close();
        if (!entry || !entry.contents) return resolve(null);
        try {
          const text = new TextDecoder().decode(entry.contents);
          resolve(JSON.parse(atob(text)));
        } catch (e) {
          resolve({ unreadable: String(e) });
        }
      };
    };
  }));
}

async function waitForStoredProgress(page, predicate, timeout = 30_000) {
  const started = Date.now();
  let last = null;
  while (Date.now() - started < timeout) {
    last = await storedProgress(page);
    if (last && predicate(last)) return last;
    await page.waitForTimeout(100);
  }
  throw new Error(`the stored progress never matched; last: ${JSON.stringify(last)}`);
}

// The first level of the list and its shortest solution, from the solver.
function firstLevel() {
  assert.ok(SOLVER, 'BRICKLOOP_SOLVE must name the level solver');
  const levels = JSON.parse(readFileSync(path.join(ASSETS, '_Configuration/Levels.json'), 'utf8'));
  const file = path.join(ASSETS, levels.AllLevels[0]);
  const out = execFileSync(SOLVER, [file], { encoding: 'utf8' });
  const solved = JSON.parse(out.trim().split('\n')[0]);
  assert.equal(solved.solvable, true, `the first level must be solvable: ${out}`);
  return { file, swipes: solved.solution.split(/\s+/).filter(Boolean), balls: solved.ballsTrapped };
}

// Decodes a PNG screenshot in a blank page and describes its pixels.
async function pictureStats(context, png) {
  const page = await context.newPage();
  try {
    return await page.evaluate(async (b64) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const d = g.getImageData(0, 0, c.width, c.height).data;
      const counts = new Map();
      for (let i = 0; i < d.length; i += 4) {
        // 4 levels of each channel lost: colours that differ by noise count as one.
        const key = ((d[i] >> 2) << 12) | ((d[i + 1] >> 2) << 6) | (d[i + 2] >> 2);
        counts.set(key, (counts.get(key) || 0) + 1);
      }
      let top = 0;
      for (const n of counts.values()) top = Math.max(top, n);
      return { width: c.width, height: c.height, colours: counts.size, dominant: top / (d.length / 4) };
    }, png.toString('base64'));
  } finally {
    await page.close();
  }
}

// Touch points as CDP takes them, in CSS pixels: for a start or a move every finger on the
// screen, for an end the fingers that lift (none listed: all of them).
function point(id, x, y) {
  return { id, x, y, radiusX: 4, radiusY: 4, force: 1 };
}

async function touches(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
}

// Screen directions of the game's swipes, in CSS pixels (y grows downwards on the page).
const DIRECTION = { N: [0, -1], E: [1, 0], S: [0, 1], W: [-1, 0] };

// A swipe of the first finger. With `disturb`, a second finger lands after it, swipes the other
// way and lifts, which the game must ignore.
async function swipe(page, cdp, dir, disturb) {
  const [dx, dy] = DIRECTION[dir];
  const start = [Math.round(PHONE.width / 2), Math.round(PHONE.height / 2)];
  const length = 120;
  const end = [start[0] + dx * length, start[1] + dy * length];
  const other = [start[0] - 60, start[1] + 90];
  await touches(cdp, 'touchStart', [point(1, ...start)]);
  await page.waitForTimeout(40);
  if (disturb) {
    await touches(cdp, 'touchStart', [point(1, ...start), point(2, ...other)]);
    await page.waitForTimeout(30);
    let o = other;
    for (let i = 1; i <= 3; ++i) {
      o = [other[0] - dx * 50 * i, other[1] - dy * 50 * i];
      await touches(cdp, 'touchMove', [point(1, ...start), point(2, ...o)]);
      await page.waitForTimeout(30);
    }
    // A touchEnd lists the fingers that lift.
    await touches(cdp, 'touchEnd', [point(2, ...o)]);
    await page.waitForTimeout(30);
  }
  for (let i = 1; i <= 4; ++i) {
    const p = [start[0] + (dx * length * i) / 4, start[1] + (dy * length * i) / 4];
    await touches(cdp, 'touchMove', [point(1, ...p)]);
    await page.waitForTimeout(30);
  }
  await touches(cdp, 'touchEnd', []);
  return { start, end };
}

// CSS pixels of the page (y down) to the game's framebuffer pixels (y up).
function toFramebuffer([x, y]) {
  return [x * PHONE.scale, (PHONE.height - y) * PHONE.scale];
}

// The menu takes a tap only once its screen has faded in (the GUI configuration's
// showScreenTime, on the game's own clock, which a busy machine's long frames hold back): a tap
// before that is ignored, as it is for a player, who taps again.
async function tapUntil(page, tapOnce, description, predicate) {
  for (let attempt = 1; ; ++attempt) {
    await tapOnce();
    try {
      return await waitForStatus(page, description, predicate, 3000);
    } catch (e) {
      if (attempt >= 10 || !/^timed out/.test(e.message)) throw e;
    }
  }
}

const CENTRE = [Math.round(PHONE.width / 2), Math.round(PHONE.height / 2)];

async function tap(page, cdp, at) {
  await touches(cdp, 'touchStart', [point(1, ...at)]);
  await page.waitForTimeout(50);
  await touches(cdp, 'touchEnd', []);
}

// A tap on the menu starts the level.
function startLevel(page, cdp, at = CENTRE) {
  return tapUntil(page, () => tap(page, cdp, at), 'play',
                  (s) => s.state === 'Gameplay' && s.readsSwipe);
}

before(async () => {
  ({ server, url: baseUrl } = await startServer(PAGE_DIR, 0));
  mkdirSync(OUT_DIR, { recursive: true });
});

after(() => {
  if (server) server.close();
});

test('the page plays the first level with touches and keeps the progress over a reload', async () => {
  const level = firstLevel();
  const browser = await launch();
  const figures = {};
  try {
    const context = await phoneContext(browser);
    const page = await context.newPage();
    const seen = watchConsole(page);
    const cdp = await context.newCDPSession(page);

    await page.goto(baseUrl, { waitUntil: 'load' });
    const menu = await waitForStatus(page, 'the menu', (s) => s.state === 'Menu' && s.frames > 3,
                                     LOAD_TIMEOUT);
    figures.firstFrameMs = await page.evaluate(() => Module.firstFrameMs);
    figures.navigationToLoadMs = await page.evaluate(() => {
      const n = performance.getEntriesByType('navigation')[0];
      return n ? n.loadEventEnd - n.startTime : null;
    });
    assert.equal(menu.webgl, 2);
    assert.equal(menu.level, 0, 'a fresh browser starts on the first level');
    assert.deepEqual(menu.canvas, [PHONE.width * PHONE.scale, PHONE.height * PHONE.scale],
                     'the canvas fills the screen at the device pixel ratio');
    assert.ok(menu.texts.includes('Tap to start'), `menu texts: ${menu.texts}`);

    // The game drew on the canvas: the loading screen is gone and the picture is no flat colour.
    assert.equal(await page.locator('#overlay').isVisible(), false, 'the loading screen went away');
    const menuShot = await page.locator('#canvas').screenshot({ path: path.join(OUT_DIR, 'menu.png') });
    const picture = await pictureStats(context, menuShot);
    assert.equal(picture.width, PHONE.width * PHONE.scale);
    assert.ok(picture.colours >= 64 && picture.dominant < 0.8,
              `the canvas looks blank: ${JSON.stringify(picture)}`);
    const pageScroll = await page.evaluate(() => [document.documentElement.scrollHeight, innerHeight]);
    assert.ok(pageScroll[0] <= pageScroll[1], `the page scrolls: ${pageScroll}`);

    // A tap starts the level.
    await startLevel(page, cdp);
    const historyInPlay = await page.evaluate(() => history.length);

    // The solver's swipes; the first one with a second finger in the way.
    for (let i = 0; i < level.swipes.length; ++i) {
      const before = await waitForStatus(page, `the game to take swipe ${i + 1}`,
                                         (s) => s.readsSwipe || s.state !== 'Gameplay');
      if (before.state !== 'Gameplay') break;
      const { start, end } = await swipe(page, cdp, level.swipes[i], i === 0);
      const after = await waitForStatus(page, `swipe ${i + 1} to arrive`,
                                        (s) => s.pointer.ups >= before.pointer.ups + 1);
      assert.equal(after.pointer.downs, before.pointer.downs + 1, 'one press per swipe');
      assert.deepEqual(after.pointer.lastDown, toFramebuffer(start), 'the press of the first finger');
      assert.deepEqual(after.pointer.lastUp, toFramebuffer(end), 'the release of the first finger');
    }

    const won = await waitForStatus(page, 'the win screen',
                                    (s) => s.state === 'GameOverWin' &&
                                           s.texts.some((t) => t.startsWith('Balls trapped')));
    assert.ok(won.texts.includes('Level 1'), `win texts: ${won.texts}`);
    assert.ok(won.texts.includes(`Balls trapped: ${level.balls}`), `win texts: ${won.texts}`);
    assert.equal(won.level, 1, 'the win moved the progress to the next level');
    await page.locator('#canvas').screenshot({ path: path.join(OUT_DIR, 'win.png') });

    // The browser's back navigation on the win card is the game's back key: it goes to the
    // menu, and the page stays. Esc on the menu is the back key too, and does nothing there.
    assert.ok(historyInPlay >= 2, 'the page keeps a history entry for the back key');
    await page.evaluate(() => { window.samePage = true; });
    await page.evaluate(() => history.back());
    // The win card fades out over the menu and does not come back.
    await waitForStatus(page, 'the back key to the menu, the win card gone',
                        (s) => s.backKeys === won.backKeys + 1 && s.state === 'Menu' &&
                               s.texts.includes('Tap to start') &&
                               !s.texts.some((t) => t.startsWith('Balls trapped')),
                        30_000);
    assert.equal(await page.evaluate(() => window.samePage), true, 'the back navigation left the page');
    await page.keyboard.press('Escape');
    await waitForStatus(page, 'Esc as the back key', (s) => s.backKeys === won.backKeys + 2, 30_000);
    assert.equal((await waitForStatus(page, 'the menu', (s) => s.frames > 0)).state, 'Menu');
    // On the menu the game keeps no history entry: the browser's back leaves the page.
    await page.waitForFunction(() => !(history.state && history.state.brickloop));
    await page.goBack({ waitUntil: 'load' });
    assert.notEqual(page.url(), baseUrl, 'the back navigation on the menu stayed on the page');
    await page.goto(baseUrl, { waitUntil: 'load' });

    // The win's save reaches the browser's storage while the page stays open: a phone may end
    // the page later without a word.
    const stored = await waitForStoredProgress(page, (p) => p.Level === 1);
    assert.equal(stored.Level, 1);
    // A phone may read the saves before it has compiled the program (a new build is compiled
    // afresh): the reload holds the program back until they are read.
    await page.addInitScript(() => {
      const compile = WebAssembly.instantiateStreaming;
      WebAssembly.instantiateStreaming = (source, imports) => new Promise((resolve) => {
        const started = performance.now();
        (function wait() {
          if ((window.Module && 'savesLoaded' in Module) || performance.now() - started > 10_000) resolve();
          else setTimeout(wait, 10);
        })();
      }).then(() => compile(source, imports));
    });
    await page.reload({ waitUntil: 'load' });
    const again = await waitForStatus(page, 'the menu after the reload',
                                      (s) => s.state === 'Menu' && s.frames > 3, LOAD_TIMEOUT);
    assert.equal(await page.evaluate(() => Module.savesLoaded), true);
    assert.equal(again.level, 1, 'the next level is kept over a reload');

    // A mouse works as the finger too: a click starts the next level.
    const click = [CENTRE[0] + 20, CENTRE[1] + 40];
    const clicked = await tapUntil(page, () => page.mouse.click(click[0], click[1]), 'play after a click',
                                   (s) => s.state === 'Gameplay' && s.pointer.ups >= 1);
    assert.deepEqual(clicked.pointer.lastDown, toFramebuffer(click));
    assert.deepEqual(clicked.pointer.lastUp, toFramebuffer(click));

    // The page going out of sight pauses the game and writes the save back at once.
    const writes = await page.evaluate(() => Module.savesWritten);
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await page.waitForFunction((n) => Module.savesWritten > n, writes, { timeout: 30_000 });
    await page.evaluate(() => {
      delete document.hidden;
      delete document.visibilityState;
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await waitForStatus(page, 'the game to go on', (s) => !s.paused);

    // Phones take the GL context away now and then (memory pressure, a long time in the
    // background): the game draws again once it is back.
    await page.evaluate(() => {
      window.loseContext = Module.ctx.getExtension('WEBGL_lose_context');
      window.loseContext.loseContext();
    });
    await page.waitForTimeout(500);
    await page.evaluate(() => window.loseContext.restoreContext());
    const restoredAt = (await status(page)).frames;
    await waitForStatus(page, 'frames after the context came back', (s) => s.frames > restoredAt + 10);
    const restoredShot = await page.locator('#canvas').screenshot();
    const restored = await pictureStats(context, restoredShot);
    assert.ok(restored.colours >= 64 && restored.dominant < 0.8,
              `the canvas is blank after the context came back: ${JSON.stringify(restored)}`);

    // Turned sideways, the canvas follows the screen.
    await page.setViewportSize({ width: PHONE.height, height: PHONE.width });
    await waitForStatus(page, 'the canvas to follow the rotation',
                        (s) => s.canvas[0] === PHONE.height * PHONE.scale &&
                               s.canvas[1] === PHONE.width * PHONE.scale, 30_000);

    assert.deepEqual(seen.errors, [], 'console errors');
    figures.consoleLines = seen.lines.length;
    writeFileSync(path.join(OUT_DIR, 'console.txt'), seen.lines.join('\n') + '\n');
  } finally {
    writeFileSync(path.join(OUT_DIR, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
    await browser.close();
  }
});

// IndexedDB is written in the background: a page reloaded the instant the win saves would come
// back without the win, but for the copy of the record that the save keeps in localStorage.
test('a reload in the same instant as the win keeps the win', async () => {
  const level = firstLevel();
  const browser = await launch();
  try {
    const context = await phoneContext(browser);
    const page = await context.newPage();
    const seen = watchConsole(page);
    const cdp = await context.newCDPSession(page);
    await page.goto(baseUrl, { waitUntil: 'load' });
    await waitForStatus(page, 'the menu', (s) => s.state === 'Menu' && s.frames > 3, LOAD_TIMEOUT);
    await startLevel(page, cdp);

    // Nothing saves during play until the win: its save reloads the page at once, before the
    // game's frame is even over.
    await page.evaluate(() => {
      const writeBack = Module.brickloopWriteBack;
      Module.brickloopWriteBack = function () {
        writeBack();
        location.reload();
      };
      window.beforeTheReload = true;
    });
    for (const dir of level.swipes) {
      await waitForStatus(page, 'the game to take a swipe', (s) => s.readsSwipe);
      await swipe(page, cdp, dir, false);
    }
    let again = null;
    const started = Date.now();
    while (Date.now() - started < PLAY_TIMEOUT) {
      try {
        again = await page.evaluate(() =>
          window.beforeTheReload ? null : (window.Module && window.Module.gameStatus) || null);
      } catch (e) {
        again = null;  // the page is between two documents
      }
      if (again && again.state === 'Menu' && again.frames > 3) break;
      await page.waitForTimeout(100);
    }
    assert.ok(again && again.state === 'Menu', `no menu after the reload: ${JSON.stringify(again)}`);
    assert.equal(again.level, 1, 'the win was lost in the reload');
    // The copy went back into IndexedDB too.
    const stored = await waitForStoredProgress(page, (p) => p.Level === 1);
    assert.equal(stored.Level, 1);
    const taken = await page.evaluate(() => Module.recordCopyTaken);
    writeFileSync(path.join(OUT_DIR, 'reload-at-the-win.json'),
                  JSON.stringify({ recordCopyTaken: taken }, null, 2) + '\n');
    assert.deepEqual(seen.errors, [], 'console errors');
  } finally {
    await browser.close();
  }
});

test('a browser without WebGL 2 is told so instead of a blank page', async () => {
  const browser = await launch(['--disable-webgl2']);
  try {
    const context = await phoneContext(browser);
    const page = await context.newPage();
    watchConsole(page);
    await page.goto(baseUrl, { waitUntil: 'load' });
    await page.waitForSelector('html[data-failed="true"]', { timeout: 30_000 });
    const text = await page.locator('#message').innerText();
    assert.match(text, /WebGL 2/);
    assert.equal(await page.locator('#canvas').isVisible(), false);
    // Nothing of the game was fetched: the check comes first.
    assert.equal(await page.evaluate(() => !!(window.Module && window.Module.gameStatus)), false);
  } finally {
    await browser.close();
  }
});

// The page going out of sight, as a phone's browser tells it: the game saves and writes back.
async function hideAndWriteBack(target) {
  const writes = await target.evaluate(() => Module.savesWritten);
  await target.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await target.waitForFunction((n) => Module.savesWritten > n, writes, { timeout: 30_000 });
  await target.evaluate(() => {
    delete document.hidden;
    delete document.visibilityState;
    document.dispatchEvent(new Event('visibilitychange'));
  });
}

// The progress record as the next load of the game reads it: the copy in localStorage, written
// before a save returns (IndexedDB may lag behind it when a page goes at once; the next load
// takes the copy then).
function recordCopy(page) {
  return page.evaluate(() => localStorage.getItem('brickloop/save/qzpp'));
}

// The record is still `copy`, in both of the browser's stores.
async function assertRecordIs(page, copy, message) {
  assert.equal(await recordCopy(page), copy, message);
  assert.deepEqual(await storedProgress(page), JSON.parse(Buffer.from(copy, 'base64').toString()), message);
}

// The editor's map cell (row, column) in CSS pixels of the page.
async function cellCentre(page, row, column) {
  const box = await page.locator('#map').boundingBox();
  const size = box.width / (await page.evaluate(() => brickloopEditor.proven().width));
  return [Math.round(box.x + (column + 0.5) * size), Math.round(box.y + (row + 0.5) * size)];
}

function waitForProof(page, description, predicate) {
  return page.waitForFunction((source) => {
    const p = window.brickloopEditor && window.brickloopEditor.proven();
    return p && new Function('p', 'return ' + source)(p) ? p : null;
  }, predicate.toString().replace(/^\(?p\)?\s*=>\s*/, ''), { timeout: 30_000 }).then((h) => h.jsonValue())
    .catch((e) => { throw new Error(`the editor never showed ${description}: ${e.message}`); });
}

// Plays a level in the game from its menu to the win screen with the given swipes.
async function playToWin(page, target, cdp, swipes) {
  await startLevel(target, cdp);
  for (let i = 0; i < swipes.length; ++i) {
    const before = await waitForStatus(target, `the game to take swipe ${i + 1}`,
                                       (s) => s.readsSwipe || s.state !== 'Gameplay');
    if (before.state !== 'Gameplay') break;
    await swipe(page, cdp, swipes[i], false);
    await waitForStatus(target, `swipe ${i + 1} to arrive`, (s) => s.pointer.ups >= before.pointer.ups + 1);
  }
  return waitForStatus(target, 'the win screen',
                       (s) => s.state === 'GameOverWin' && s.texts.some((t) => t.startsWith('Balls trapped')));
}

test('the level editor: a level painted, proven, played in the game, shared, and its link played outside the progress', async () => {
  const browser = await launch();
  const figures = {};
  try {
    const context = await phoneContext(browser);
    const page = await context.newPage();
    const seen = watchConsole(page);
    const cdp = await context.newCDPSession(page);

    // A player's record, which nothing below may move.
    await page.goto(baseUrl, { waitUntil: 'load' });
    await waitForStatus(page, 'the menu', (s) => s.state === 'Menu' && s.frames > 3, LOAD_TIMEOUT);
    await hideAndWriteBack(page);

    // A new level, proven by the solver in wasm. (The game saved once more as the page went.)
    await page.goto(baseUrl + 'editor.html', { waitUntil: 'load' });
    await page.waitForFunction(() => window.brickloopEditor && brickloopEditor.ready, null, { timeout: 30_000 });
    const record = await recordCopy(page);
    assert.ok(record, 'no record was saved');
    // The solver in wasm is the native one: every shipped level proven alike.
    const shipped = execFileSync(SOLVER, ['--levels', path.join(ASSETS, '_Configuration/Levels.json')],
                                 { cwd: path.dirname(ASSETS), encoding: 'utf8' }).trim().split('\n').map((l) => JSON.parse(l));
    assert.ok(shipped.length >= 60, `${shipped.length} shipped levels`);
    const solverMs = [];
    for (const level of shipped) {
      const text = readFileSync(path.resolve(path.dirname(ASSETS), level.file), 'utf8');
      const m = await page.evaluate((t) => brickloopEditor.ask('prove', { text: t, name: 'level', maxStates: 200000 }), text);
      for (const key of ['title', 'solvable', 'solution', 'ballsTrapped', 'pourInside', 'states', 'deadEnds',
                         'nearestDeadEnd', 'shortestSolutions', 'limitHit', 'score'])
        assert.deepEqual(m.result[key], level[key], `${level.file}: the editor's ${key}`);
      solverMs.push(m.ms);
    }
    solverMs.sort((a, b) => a - b);
    figures.shippedLevelProofMs = { median: solverMs[solverMs.length >> 1], max: solverMs[solverMs.length - 1] };

    await page.locator('#new').click();
    await waitForProof(page, 'the new level proven', (p) => p.ok && p.solvable === true);

    // Painted with a finger: an obstacle dragged over two cells, a wall piece tapped in.
    await page.locator('.tool[data-cell="#"]').click();
    const from = await cellCentre(page, 2, 2), to = await cellCentre(page, 2, 3);
    await touches(cdp, 'touchStart', [point(1, ...from)]);
    for (let i = 1; i <= 4; ++i)
      await touches(cdp, 'touchMove', [point(1, from[0] + ((to[0] - from[0]) * i) / 4, from[1])]);
    await touches(cdp, 'touchEnd', []);
    await page.locator('.tool[data-cell="W"]').click();
    await tap(page, cdp, await cellCentre(page, 3, 6));
    await page.locator('#bricks').fill('12');
    await page.locator('#bricks').press('Enter');
    await page.locator('#title').fill('Test Room');
    const rows = ['~~~~~~~~~', '~#######~', '~###...#~', '~#....W#~', '~#..S..#~', '~#.....#~', '~#.....#~',
                  '~#######~', '~~~~~~~~~'];
    const text = `title Test Room\nbricks 12\nmap\n${rows.join('\n')}\n`;
    assert.equal(await page.evaluate(() => brickloopEditor.text()), text, 'the painted level');

    // Undo takes the title back, redo brings it again.
    await page.locator('#undo').click();
    assert.match(await page.evaluate(() => brickloopEditor.text()), /^title New level\nbricks 12\n/);
    await page.locator('#redo').click();
    assert.equal(await page.evaluate(() => brickloopEditor.text()), text, 'the level after undo and redo');

    // Saved as a level file, and another file opened (undone like any edit).
    const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#save').click()]);
    assert.equal(download.suggestedFilename(), 'test-room.txt');
    assert.equal(readFileSync(await download.path(), 'utf8'), text, 'the saved file');
    const other = path.join(ASSETS, 'levels/02-around-the-corner.txt');
    await page.locator('#file').setInputFiles(other);
    await waitForProof(page, 'the opened file', (p) => p.ok && p.title === 'Around the Corner');
    assert.equal(await page.evaluate(() => brickloopEditor.text()).then((t) => t.split('map\n')[1]),
                 readFileSync(other, 'utf8').split('map\n')[1], 'the opened map');
    await page.locator('#undo').click();
    assert.equal(await page.evaluate(() => brickloopEditor.text()), text, 'the level before the file');

    // The proof is the native solver's, to the position.
    const proof = await waitForProof(page, 'the painted level proven', (p) => p.ok && p.title === 'Test Room' && p.bricks === 12);
    const file = path.join(OUT_DIR, 'editor-level.txt');
    writeFileSync(file, text);
    const native = JSON.parse(execFileSync(SOLVER, [file], { encoding: 'utf8' }).trim());
    for (const key of ['solvable', 'solution', 'bricksUsed', 'ballsTrapped', 'pourInside', 'interiorCells', 'states',
                       'deadEnds', 'nearestDeadEnd', 'shortestSolutions', 'score'])
      assert.deepEqual(proof[key], native[key], `the editor's ${key}`);
    assert.equal(proof.par, native.swipes);
    assert.equal(proof.steps.length, native.swipes);
    figures.editorProofMs = proof.answerMs;
    assert.match(await page.locator('#strip-text').innerText(), new RegExp(`Solvable in ${native.swipes} swipes`));
    assert.match(await page.locator('[data-key="states"]').innerText(), new RegExp(`^${native.states}\\b`));
    assert.match(await page.locator('[data-key="balls"]').innerText(), /pour inside/);
    // The shortest solution, step by step on the map.
    await page.locator('#show-solution').click();
    await page.locator('#step-back').click();
    assert.match(await page.locator('#step-text').innerText(), /^Step 2 of 3/);
    await page.locator('#step-next').click();
    assert.match(await page.locator('#step-text').innerText(),
                 new RegExp(`^Step 3 of 3: .*The loop closes: ${native.ballsTrapped} balls pour inside`));
    await page.screenshot({ path: path.join(OUT_DIR, 'editor-phone.png'), fullPage: true });

    // Played in place with the game, then back in the editor.
    const swipes = native.solution.split(' ');
    await page.locator('#play').click();
    const frame = await (await page.waitForSelector('#game')).contentFrame();
    const menu = await waitForStatus(frame, 'the game in the editor', (s) => s.state === 'Menu' && s.frames > 3,
                                     LOAD_TIMEOUT);
    assert.equal(menu.sharedLevel, 'Test Room');
    const won = await playToWin(page, frame, cdp, swipes);
    assert.ok(won.texts.includes(`Balls trapped: ${native.ballsTrapped}`), `win texts: ${won.texts}`);
    await page.locator('#back').click();
    assert.equal(await page.locator('#game').count(), 0, 'the game left the editor');
    assert.equal(await page.evaluate(() => brickloopEditor.text()), text, 'the editor kept its level');

    // The share link: the native tool's link for the same file, on the game's page.
    await page.locator('#share').click();
    await page.locator('#share-dialog[open]').waitFor();
    const link = await page.locator('#share-link').inputValue();
    const nativeLink = execFileSync(SOLVER, ['--link', '--page', baseUrl + 'index.html', file], { encoding: 'utf8' }).trim();
    assert.equal(link, nativeLink);
    figures.shareLinkChars = link.length;
    await page.locator('#share-close').click();

    // Opened in the game: the level plays, and the win leaves the record where it was.
    await page.goto(link, { waitUntil: 'load' });
    const shared = await waitForStatus(page, 'the shared level', (s) => s.state === 'Menu' && s.frames > 3, LOAD_TIMEOUT);
    assert.equal(shared.sharedLevel, 'Test Room');
    const wonShared = await playToWin(page, page, cdp, swipes);
    assert.ok(wonShared.texts.includes(`Balls trapped: ${native.ballsTrapped}`), `win texts: ${wonShared.texts}`);
    await hideAndWriteBack(page);
    await assertRecordIs(page, record, 'a shared level moved the record');

    // A damaged link and one too long are refused with a message, in the game and the editor.
    const value = link.slice(link.indexOf('#level=') + 7);
    const flipped = value.slice(0, 12) + (value[12] === 'A' ? 'B' : 'A') + value.slice(13);
    await page.goto(baseUrl + 'index.html#level=' + flipped, { waitUntil: 'load' });
    await page.waitForSelector('html[data-failed="true"]', { timeout: LOAD_TIMEOUT });
    const refusal = await page.locator('#message').innerText();
    assert.match(refusal, /^This level link cannot be played: the level link is damaged \(.*\): copy the whole link again/);
    // The page says so on the console too.
    assert.deepEqual(seen.errors.splice(0), [`error: brickloop: ${refusal}`]);
    await page.goto(baseUrl + 'editor.html#level=1.' + 'A'.repeat(2000), { waitUntil: 'load' });
    await page.waitForFunction(() => /cannot be opened/.test(document.getElementById('toast').textContent), null,
                               { timeout: 30_000 });
    assert.match(await page.locator('#toast').innerText(), /^This link cannot be opened: the level link is too long/);
    assert.equal(await page.evaluate(() => brickloopEditor.text()), text, 'a refused link changed the level');

    // A desktop's window: the editor's three columns.
    await page.setViewportSize({ width: 1280, height: 800 });
    await page.screenshot({ path: path.join(OUT_DIR, 'editor-wide.png') });
    await assertRecordIs(page, record, 'the record moved');
    assert.deepEqual(seen.errors, [], 'console errors');
  } finally {
    writeFileSync(path.join(OUT_DIR, 'editor-figures.json'), JSON.stringify(figures, null, 2) + '\n');
    await browser.close();
  }
});

// Playwright lets every page play sound before the player touched it; a phone's browser does not.
const PHONE_AUTOPLAY = { ignoreDefaultArgs: ['--autoplay-policy=no-user-gesture-required'] };

// Reads the page without counting as the player's touch (Playwright's own evaluate does count,
// and would let the audio start before the first tap).
async function quietly(cdp, expression) {
  const r = await cdp.send('Runtime.evaluate', { expression, returnByValue: true });
  return r.result.value;
}

function audioState(page) {
  return page.evaluate(() => {
    const a = Module.audio;
    return { state: a.context ? a.context.state : null, cues: a.cues, played: { ...a.played },
             vibrations: a.vibrations, madeInMs: a.madeInMs };
  });
}

async function waitForAudio(page, description, predicate, timeout = 30_000) {
  const started = Date.now();
  let last = null;
  while (Date.now() - started < timeout) {
    last = await audioState(page);
    if (predicate(last)) return last;
    await page.waitForTimeout(100);
  }
  throw new Error(`timed out waiting for ${description}; last: ${JSON.stringify(last)}`);
}

test('the game is heard from the first tap on, and falls silent while the page is hidden', async () => {
  const level = firstLevel();
  const browser = await launch([], PHONE_AUTOPLAY);
  try {
    const context = await phoneContext(browser);
    const page = await context.newPage();
    const seen = watchConsole(page);
    const cdp = await context.newCDPSession(page);
    await page.goto(baseUrl, { waitUntil: 'load' });
    const started = Date.now();
    while (!(await quietly(cdp, `!!(window.Module && Module.audio && Module.audio.context &&
                                     Module.gameStatus && Module.gameStatus.state === 'Menu')`))) {
      assert.ok(Date.now() - started < LOAD_TIMEOUT, 'the menu with its sound never came');
      await page.waitForTimeout(100);
    }
    assert.equal(await quietly(cdp, 'navigator.userActivation.hasBeenActive'), false);
    assert.equal(await quietly(cdp, 'Module.audio.context.state'), 'suspended',
                 'no sound before the first tap');

    // The menu takes a tap once it has faded in; till then a tap only wakes the sound.
    await startLevel(page, cdp);
    const tapped = await waitForAudio(page, 'the audio to run', (a) => a.state === 'running');
    assert.ok(tapped.played.music >= 1 && tapped.played.click >= 1, JSON.stringify(tapped));

    for (const dir of level.swipes) {
      await waitForStatus(page, 'the game to take a swipe', (s) => s.readsSwipe || s.state !== 'Gameplay');
      await swipe(page, cdp, dir, false);
    }
    await waitForStatus(page, 'the win screen', (s) => s.state === 'GameOverWin');
    const won = await waitForAudio(page, 'the win to sound', (a) => a.played.win >= 1);
    for (const cue of ['slide', 'brick', 'bell', 'pop', 'win'])
      assert.ok(won.played[cue] >= 1, `no ${cue} was played: ${JSON.stringify(won.played)}`);
    // The brick that closed the loop and the closing wall buzzed, where the browser can.
    if (await page.evaluate(() => typeof navigator.vibrate === 'function'))
      assert.ok(won.vibrations >= 2, `vibrations: ${won.vibrations}`);

    // Out of sight the audio context is suspended; back in sight it runs again.
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await waitForAudio(page, 'the audio to be suspended', (a) => a.state === 'suspended');
    await page.evaluate(() => {
      delete document.hidden;
      delete document.visibilityState;
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await waitForAudio(page, 'the audio to run again', (a) => a.state === 'running');

    assert.deepEqual(seen.errors, [], 'console errors');
    writeFileSync(path.join(OUT_DIR, 'sound.json'), JSON.stringify(won, null, 2) + '\n');
  } finally {
    await browser.close();
  }
});

test('a browser without Web Audio plays the game in silence', async () => {
  const browser = await launch([], PHONE_AUTOPLAY);
  try {
    const context = await phoneContext(browser);
    await context.addInitScript(() => {
      delete window.AudioContext;
      delete window.webkitAudioContext;
    });
    const page = await context.newPage();
    const seen = watchConsole(page);
    const cdp = await context.newCDPSession(page);
    await page.goto(baseUrl, { waitUntil: 'load' });
    await waitForStatus(page, 'the menu', (s) => s.state === 'Menu' && s.frames > 3, LOAD_TIMEOUT);
    await startLevel(page, cdp);
    const audio = await audioState(page);
    assert.equal(audio.state, null);
    assert.equal(audio.cues, 0);
    assert.deepEqual(seen.errors, [], 'console errors');
  } finally {
    await browser.close();
  }
});

// ---- The page as an app on the home screen ----

// A browser profile of its own, as a phone's browser has (an app is never installed from a
// private window), gone when the test ends.
async function launchApp() {
  const profile = mkdtempSync(path.join(os.tmpdir(), 'brickloop-profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    args: browserArgs(),
    viewport: { width: PHONE.width, height: PHONE.height },
    deviceScaleFactor: PHONE.scale,
    hasTouch: true,
    isMobile: true,
  });
  const close = async () => {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { context, close };
}

const atMenu = (s) => s.state === 'Menu' && s.frames > 3;

// Waits for a status of the game across reloads of the page (between two documents there is
// none to read).
async function waitForGame(page, description, predicate, timeout = LOAD_TIMEOUT) {
  // What the page went through while it was waited for, said if the game never comes.
  const story = [];
  const started = Date.now();
  const tell = (what) => story.push(`${((Date.now() - started) / 1000).toFixed(1)} s ${what}`);
  const listeners = {
    framenavigated: (frame) => { if (frame === page.mainFrame()) tell(`navigated to ${frame.url()}`); },
    console: (m) => tell(`${m.type()}: ${m.text()}`),
    pageerror: (e) => tell(`exception: ${e.message}`),
    crash: () => tell('crashed'),
    requestfailed: (r) => tell(`request failed: ${r.url()} ${r.failure() && r.failure().errorText}`),
  };
  for (const [event, listener] of Object.entries(listeners)) page.on(event, listener);
  let last = null;
  let fault = null;
  try {
    while (Date.now() - started < timeout) {
      try {
        last = await status(page);
        fault = null;
      } catch (e) {
        last = null;
        fault = e.message.split('\n')[0];
      }
      if (last && predicate(last)) return last;
      await page.waitForTimeout(100);
    }
  } finally {
    for (const [event, listener] of Object.entries(listeners)) page.off(event, listener);
  }
  const failed = await failureOf(page).catch(() => null);
  const now = await page.evaluate(async () => {
    const registration = navigator.serviceWorker && (await navigator.serviceWorker.getRegistration());
    const worker = (w) => w && `${new URL(w.scriptURL).pathname} ${w.state}`;
    return {
      build: (document.querySelector('meta[name="brickloop-build"]') || {}).content,
      update: document.documentElement.dataset.update,
      controller: worker(navigator.serviceWorker && navigator.serviceWorker.controller),
      registration: registration && {
        active: worker(registration.active), waiting: worker(registration.waiting), installing: worker(registration.installing),
      },
      caches: await caches.keys(),
      navigations: performance.getEntriesByType('navigation').map((e) => e.type),
    };
  }).catch((e) => `not readable: ${e.message.split('\n')[0]}`);
  throw new Error(`timed out waiting for ${description}; last status: ${JSON.stringify(last)}` +
                  (fault ? `; reading it: ${fault}` : '') + (failed ? `; the page gave up: ${failed}` : '') +
                  `; the page now: ${JSON.stringify(now)}` +
                  `\n${story.join('\n')}`);
}

// The page's service worker has cached its build and answers the page.
async function workerInCharge(page) {
  await page.waitForFunction(
    () => navigator.serviceWorker.controller && navigator.serviceWorker.controller.state === 'activated',
    null, { timeout: 60_000 });
}

function buildOf(page) {
  return page.evaluate(() => document.querySelector('meta[name="brickloop-build"]').content);
}

async function winLevel(page, cdp, level) {
  for (const dir of level.swipes) {
    await waitForStatus(page, 'the game to take a swipe', (s) => s.readsSwipe);
    await swipe(page, cdp, dir, false);
  }
  return waitForStatus(page, 'the win screen', (s) => s.state === 'GameOverWin');
}

test('the page installs as an app: a valid manifest, icons that load, the safe area kept clear', async () => {
  const app = await launchApp();
  try {
    const page = app.context.pages()[0] || (await app.context.newPage());
    const seen = watchConsole(page);
    await page.goto(baseUrl, { waitUntil: 'load' });
    await waitForStatus(page, 'the menu', atMenu, LOAD_TIMEOUT);
    await workerInCharge(page);
    const cdp = await app.context.newCDPSession(page);

    // The browser's own reading of the manifest, and its own verdict on installing.
    const { url, errors, data } = await cdp.send('Page.getAppManifest');
    assert.deepEqual(errors, [], 'the browser complains about the manifest');
    const manifest = JSON.parse(data);
    assert.equal(manifest.name, 'brickloop');
    assert.equal(manifest.short_name, 'brickloop');
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.orientation, 'portrait');
    assert.equal(new URL(manifest.start_url, url).href, baseUrl);
    const theme = await page.evaluate(() => document.querySelector('meta[name="theme-color"]').content);
    assert.equal(manifest.theme_color, theme);
    assert.match(manifest.background_color, /^#[0-9a-f]{6}$/);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, [], 'Chromium would not install the page');

    // Every icon loads at the size it claims and is a picture; one is made for a launcher's
    // cut-out; the home screen of an iPhone has its own.
    const icons = manifest.icons.map((i) => ({ ...i, src: new URL(i.src, url).href }));
    const appleIcon = await page.evaluate(() => document.querySelector('link[rel="apple-touch-icon"]').href);
    icons.push({ src: appleIcon, sizes: '192x192', purpose: 'apple' });
    for (const icon of icons) {
      const size = await page.evaluate(async (src) => {
        const response = await fetch(src);
        if (!response.ok) return `HTTP ${response.status}`;
        const picture = await createImageBitmap(await response.blob());
        return `${picture.width}x${picture.height}`;
      }, icon.src);
      assert.equal(size, icon.sizes, icon.src);
      const stats = await pictureStats(app.context, readFileSync(path.join(PAGE_DIR, path.basename(icon.src))));
      assert.ok(stats.colours >= 64 && stats.dominant < 0.5, `${icon.src}: ${JSON.stringify(stats)}`);
    }
    const any = manifest.icons.filter((i) => i.purpose === 'any').map((i) => i.sizes).sort();
    assert.deepEqual(any, ['192x192', '512x512']);
    assert.ok(manifest.icons.some((i) => i.purpose === 'maskable'), 'no maskable icon');

    // A phone with a notch and a home indicator: the canvas keeps clear of both, the game fills
    // what is left, and a touch lands where it is drawn.
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34, left: 0, right: 0 } });
    const inside = PHONE.height - 47 - 34;
    await waitForStatus(page, 'the canvas inside the safe area',
                        (s) => s.canvas[1] === inside * PHONE.scale, 30_000);
    const box = await page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return [r.left, r.top, r.width, r.height];
    });
    assert.deepEqual(box, [0, 47, PHONE.width, inside]);
    const at = [CENTRE[0], 47 + 200];
    const played = await startLevel(page, cdp, at);
    assert.deepEqual(played.pointer.lastDown, [at[0] * PHONE.scale, (inside - 200) * PHONE.scale]);
    // Held sideways, the notch is at a side.
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 0, bottom: 21, left: 47, right: 47 } });
    await page.setViewportSize({ width: PHONE.height, height: PHONE.width });
    await waitForStatus(page, 'the canvas inside the safe area, sideways',
                        (s) => s.canvas[0] === (PHONE.height - 94) * PHONE.scale &&
                               s.canvas[1] === (PHONE.width - 21) * PHONE.scale, 30_000);
    assert.deepEqual(seen.errors, [], 'console errors');
  } finally {
    await app.close();
  }
});

test('after one visit the page plays with the server gone, and keeps the progress', async () => {
  const level = firstLevel();
  const requests = [];
  const host = await startServer(PAGE_DIR, 0, '127.0.0.1', { onRequest: (r) => requests.push(r) });
  const app = await launchApp();
  const figures = {};
  let serving = true;
  try {
    // The first visit: everything from the server, compressed, as the browser counts it.
    let page = app.context.pages()[0] || (await app.context.newPage());
    const network = await app.context.newCDPSession(page);
    await network.send('Network.enable');
    const responses = new Map();
    network.on('Network.responseReceived', (e) => responses.set(e.requestId, {
      name: new URL(e.response.url).pathname.split('/').pop() || 'index.html',
      encoding: e.response.headers['content-encoding'] || e.response.headers['Content-Encoding'] || null,
    }));
    network.on('Network.loadingFinished', (e) => {
      if (responses.has(e.requestId)) responses.get(e.requestId).bytes = e.encodedDataLength;
    });
    await page.goto(host.url, { waitUntil: 'load' });
    await waitForStatus(page, 'the menu', atMenu, LOAD_TIMEOUT);
    figures.coldFirstFrameMs = await page.evaluate(() => Module.firstFrameMs);
    await workerInCharge(page);
    const loaded = [...responses.values()].filter((r) => r.bytes !== undefined);
    figures.transfer = Object.fromEntries(loaded.map((r) => [r.name, r.bytes]));
    figures.transferBytes = loaded.reduce((sum, r) => sum + r.bytes, 0);
    for (const r of loaded.filter((r) => /\.(html|js|wasm|data)$/.test(r.name)))
      assert.equal(r.encoding, 'br', `${r.name} came uncompressed`);
    assert.ok(loaded.some((r) => r.name.endsWith('.wasm')), `no wasm among ${JSON.stringify(figures.transfer)}`);
    assert.ok(figures.transferBytes < 800_000, `the first visit took ${figures.transferBytes} bytes`);
    // The program's files were asked for once each: the worker took them from the browser's cache.
    const asked = requests.map((r) => r.path).filter((p) => /\.(js|wasm|data)$/.test(p) && p !== '/sw.js');
    assert.equal(new Set(asked).size, asked.length, `asked twice: ${asked}`);

    // The next visit is the worker's: the server hears only of the worker itself. (It comes a
    // moment after the last, as a visit does: not while the browser still takes that page down.)
    await page.close();
    await new Promise((done) => setTimeout(done, 1000));
    const before = requests.length;
    page = await app.context.newPage();
    const seen = watchConsole(page);
    await page.goto(host.url, { waitUntil: 'load' });
    await waitForStatus(page, 'the menu from the cache', atMenu, LOAD_TIMEOUT);
    figures.warmFirstFrameMs = await page.evaluate(() => Module.firstFrameMs);
    const again = requests.slice(before).map((r) => r.path).filter((p) => p !== '/sw.js');
    assert.deepEqual(again, [], 'the cached page asked the server');

    // The server goes: the page reloads, a level is won, and the progress outlives another reload.
    await host.close();
    serving = false;
    await page.reload({ waitUntil: 'load' });
    const offline = await waitForStatus(page, 'the menu without a server', atMenu, LOAD_TIMEOUT);
    assert.equal(offline.level, 0);
    assert.equal(await page.evaluate(() => Module.savesLoaded), true);
    const cdp = await app.context.newCDPSession(page);
    await startLevel(page, cdp);
    const won = await winLevel(page, cdp, level);
    assert.equal(won.level, 1);
    await waitForStoredProgress(page, (p) => p.Level === 1);
    await page.reload({ waitUntil: 'load' });
    const kept = await waitForStatus(page, 'the menu after another reload', atMenu, LOAD_TIMEOUT);
    assert.equal(kept.level, 1, 'the progress made offline was lost');
    // Only the network's absence may be reported (the worker's look for a new build).
    const faults = seen.errors.filter((e) => !/ERR_CONNECTION_REFUSED|Failed to fetch|sw\.js/.test(e));
    assert.deepEqual(faults, [], 'console errors');
  } finally {
    writeFileSync(path.join(OUT_DIR, 'app-figures.json'), JSON.stringify(figures, null, 2) + '\n');
    await app.close();
    if (serving) await host.close();
  }
});

// The same page built again with one byte of the program changed: the menu's subtitle, so the
// game itself shows which build runs.
const SUBTITLE = 'Slide, build, close the loop';

async function rebuilt(dir, subtitle) {
  const program = path.join(dir, 'program');
  cpSync(PROGRAM_DIR, program, { recursive: true });
  const wasm = readFileSync(path.join(program, 'brickloop.wasm'));
  const at = wasm.indexOf(SUBTITLE);
  assert.ok(at >= 0, 'the subtitle is not in the program');
  wasm.write(subtitle, at);
  writeFileSync(path.join(program, 'brickloop.wasm'), wasm);
  const made = await bundle({ program, out: path.join(dir, 'page') });
  return { dir: path.join(dir, 'page'), build: made.build, subtitle };
}

function filesOf(dir) {
  return new Set(readdirSync(dir).filter((n) => !/\.(br|gz)$/.test(n)));
}

// A host replaces the whole folder.
function deploy(from, site) {
  rmSync(site, { recursive: true, force: true });
  cpSync(from, site, { recursive: true });
}

// The page's worker looks for a new build now; the page marks itself to show whether it reloads.
function lookForUpdate(page) {
  return page.evaluate(() => {
    window.beforeTheUpdate = true;
    return navigator.serviceWorker.getRegistration().then((r) => r.update());
  });
}

// The service workers as the browser keeps them (its DevTools protocol), to wait on.
async function workerVersions(cdp) {
  const versions = new Map();
  cdp.on('ServiceWorker.workerVersionUpdated', ({ versions: changed }) => {
    for (const v of changed) versions.set(v.versionId, v);
  });
  await cdp.send('ServiceWorker.enable');
  return async (description, predicate) => {
    const started = Date.now();
    while (!predicate([...versions.values()])) {
      assert.ok(Date.now() - started < 60_000, `timed out waiting for ${description}`);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  };
}

test('a new build takes over at the menu, never in a level or on its card, and no page mixes two builds', async () => {
  const work = mkdtempSync(path.join(os.tmpdir(), 'brickloop-builds-'));
  const first = {
    dir: PAGE_DIR,
    build: /content="([0-9a-f]{12})"/.exec(readFileSync(path.join(PAGE_DIR, 'index.html'), 'utf8'))[1],
    subtitle: SUBTITLE,
  };
  const second = await rebuilt(path.join(work, 'two'), 'Slide, build, close the Loop');
  const third = await rebuilt(path.join(work, 'three'), 'Slide, build, close the LOop');
  const fourth = await rebuilt(path.join(work, 'four'), 'Slide, build, close the LOOp');
  const builds = new Map([first, second, third, fourth].map((b) => [b.build, { ...b, files: filesOf(b.dir) }]));
  assert.equal(builds.size, 4);
  const site = path.join(work, 'site');
  deploy(first.dir, site);
  const requests = [];
  const host = await startServer(site, 0, '127.0.0.1', { onRequest: (r) => requests.push(r) });
  const app = await launchApp();
  // What each page loaded, with the build it is.
  const documents = [];
  const record = async (page) => documents.push(await page.evaluate(() => ({
    build: document.querySelector('meta[name="brickloop-build"]').content,
    loaded: performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname.split('/').pop()),
  })));
  const showing = (b) => (s) => atMenu(s) && s.texts.includes(b.subtitle);
  try {
    let page = app.context.pages()[0] || (await app.context.newPage());
    await page.goto(host.url, { waitUntil: 'load' });
    await waitForStatus(page, 'the first build', showing(first), LOAD_TIMEOUT);
    await workerInCharge(page);
    await record(page);

    // Found while the game shows its menu: the page takes it at once and says so.
    deploy(second.dir, site);
    await lookForUpdate(page);
    await waitForGame(page, 'the second build', showing(second));
    assert.equal(await buildOf(page), second.build);
    assert.equal(await page.evaluate(() => window.beforeTheUpdate), undefined, 'the page did not reload');
    assert.equal(await page.locator('#note').textContent(), 'brickloop was updated');
    await workerInCharge(page);
    assert.deepEqual(await page.evaluate(() => caches.keys()), [`brickloop-${second.build}`],
                     'the old build stays in the cache');
    await record(page);

    // Found in a level: the level goes on, and so does its win card; back at the menu, the page
    // takes the new build.
    const foundInALevel = async (next) => {
      await startLevel(page, await app.context.newCDPSession(page));
      deploy(next.dir, site);
      await lookForUpdate(page);
      await page.waitForFunction(() => document.documentElement.dataset.update === 'ready', null, { timeout: 60_000 });
      await page.waitForTimeout(1500);
      assert.equal((await status(page)).state, 'Gameplay');
      assert.equal(await page.evaluate(() => window.beforeTheUpdate), true, 'the page reloaded in a level');
      assert.equal(await page.evaluate(() => document.documentElement.dataset.update), 'ready');
      await record(page);
    };
    await foundInALevel(third);
    await winLevel(page, await app.context.newCDPSession(page), firstLevel());
    await page.waitForTimeout(1500);
    assert.equal(await page.evaluate(() => window.beforeTheUpdate), true, 'the page reloaded on the win card');
    await page.keyboard.press('Escape');
    await waitForGame(page, 'the third build', showing(third));
    assert.equal(await buildOf(page), third.build);
    await record(page);

    // Found in a level that the player leaves by closing the page: it takes charge as the page
    // goes, and the next visit runs it. (A page opened in that same instant is left to the old
    // build: see docs/web.md.)
    await foundInALevel(fourth);
    const next = await app.context.newPage();
    const workersUntil = await workerVersions(await app.context.newCDPSession(next));
    await page.close();
    await workersUntil('the fourth build to take charge', (versions) =>
      versions.some((v) => v.status === 'activated') && !versions.some((v) => v.status === 'installed'));
    page = next;
    await page.goto(host.url, { waitUntil: 'load' });
    await waitForGame(page, 'the fourth build', showing(fourth));
    assert.equal(await buildOf(page), fourth.build);
    assert.equal(await page.locator('#note').textContent(), 'brickloop was updated');
    await record(page);
  } finally {
    await app.close();
    await host.close();
    rmSync(work, { recursive: true, force: true });
  }
  // Every page loaded its own build's files only, and the server never had to say a file of an
  // old build was gone.
  for (const d of documents) {
    const files = builds.get(d.build).files;
    assert.ok(files, `a page of an unknown build ${d.build}`);
    for (const name of d.loaded) assert.ok(files.has(name), `a page of build ${d.build} loaded ${name}`);
  }
  assert.deepEqual(requests.filter((r) => r.status >= 400), [], 'requests that failed');
});

// A page may be claimed by a new build as it opens, before its script runs and can hear of the
// change: a page opened again at the moment the old build's last page closes. It must still go
// over to the build in charge, whose worker does not keep the page's files.
test('a page claimed by a new build before its script runs goes over to that build', async () => {
  const work = mkdtempSync(path.join(os.tmpdir(), 'brickloop-builds-'));
  const second = await rebuilt(path.join(work, 'two'), 'Slide, build, close the Loop');
  const site = path.join(work, 'site');
  deploy(PAGE_DIR, site);
  const host = await startServer(site, 0, '127.0.0.1');
  // Holds the page before its first script until told to go on.
  let release;
  const released = new Promise((resolve) => { release = resolve; });
  let reached;
  const holding = new Promise((resolve) => { reached = resolve; });
  const gate = http.createServer(async (req, res) => {
    reached();
    await released;
    res.writeHead(200, { 'Access-Control-Allow-Origin': '*' });
    res.end();
  });
  await new Promise((resolve) => gate.listen(0, '127.0.0.1', resolve));
  const app = await launchApp();
  try {
    const playing = app.context.pages()[0] || (await app.context.newPage());
    await playing.goto(host.url, { waitUntil: 'load' });
    await waitForGame(playing, 'the first build', (s) => atMenu(s) && s.texts.includes(SUBTITLE));
    await workerInCharge(playing);
    // The first build stays in charge while a level is played, the second one waiting.
    const cdp = await app.context.newCDPSession(playing);
    await startLevel(playing, cdp);
    deploy(second.dir, site);
    await lookForUpdate(playing);
    await playing.waitForFunction(() => document.documentElement.dataset.update === 'ready', null, { timeout: 60_000 });
    const workersUntil = await workerVersions(cdp);

    const page = await app.context.newPage();
    await page.addInitScript((url) => {
      if (sessionStorage.getItem('held')) return;
      sessionStorage.setItem('held', 'yes');
      const request = new XMLHttpRequest();
      request.open('GET', url, false);
      request.send();
    }, `http://127.0.0.1:${gate.address().port}/`);
    const opening = page.goto(host.url, { waitUntil: 'commit' });
    await holding;
    // The second build takes charge of both pages, the held one too.
    await cdp.send('ServiceWorker.skipWaiting', { scopeURL: host.url });
    await workersUntil('the second build to take charge of both pages', (versions) =>
      versions.some((v) => v.status === 'activated' && (v.controlledClients || []).length === 2));
    release();
    await opening;
    await waitForGame(page, 'the second build', (s) => atMenu(s) && s.texts.includes(second.subtitle));
    assert.equal(await buildOf(page), second.build);
  } finally {
    release();
    await app.close();
    await host.close();
    gate.close();
    rmSync(work, { recursive: true, force: true });
  }
});
