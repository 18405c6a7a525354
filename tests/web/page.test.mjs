// The web page in headless Chromium, played as a phone would: touches on the canvas, the first
// level won with the solver's swipes, the progress kept over a reload, even one at the instant
// of the win.
//
// Settings (tests/web/run sets them):
//   BRICKLOOP_WEB_PAGE  the built page folder (build/web/page)
//   BRICKLOOP_SOLVE     the level solver, for the first level's swipes
//   BRICKLOOP_ASSETS    the asset folder the page was built with (default: assets/)
//   BRICKLOOP_CHROMIUM  the browser (default: chromium on PATH)
//   BRICKLOOP_WEB_OUT   folder for screenshots and measured figures
//   BRICKLOOP_CHROMIUM_ARGS  more browser switches, separated by spaces (to try a fault)
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';

import { startServer } from '../../web/serve.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const PAGE_DIR = process.env.BRICKLOOP_WEB_PAGE || path.join(ROOT, 'build/web/page');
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

async function waitForStatus(page, description, predicate, timeout = PLAY_TIMEOUT) {
  const started = Date.now();
  let last = null;
  while (Date.now() - started < timeout) {
    const failed = await page.evaluate(() =>
      document.documentElement.dataset.failed ? document.getElementById('message').textContent : null);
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
    const centre = [Math.round(PHONE.width / 2), Math.round(PHONE.height / 2)];
    await touches(cdp, 'touchStart', [point(1, ...centre)]);
    await page.waitForTimeout(50);
    await touches(cdp, 'touchEnd', []);
    await waitForStatus(page, 'play', (s) => s.state === 'Gameplay' && s.readsSwipe);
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

    // The browser's back navigation out of play, and Esc, are the game's back key; the page
    // stays.
    assert.ok(historyInPlay >= 2, 'the page keeps a history entry for the back key');
    await page.evaluate(() => { window.samePage = true; });
    await page.evaluate(() => history.back());
    await waitForStatus(page, 'the back key', (s) => s.backKeys === won.backKeys + 1, 30_000);
    assert.equal(await page.evaluate(() => window.samePage), true, 'the back navigation left the page');
    await page.keyboard.press('Escape');
    await waitForStatus(page, 'Esc as the back key', (s) => s.backKeys === won.backKeys + 2, 30_000);

    // The win's save reaches the browser's storage while the page stays open: a phone may end
    // the page later without a word.
    const stored = await waitForStoredProgress(page, (p) => p.Level === 1);
    assert.equal(stored.Level, 1);
    await page.reload({ waitUntil: 'load' });
    const again = await waitForStatus(page, 'the menu after the reload',
                                      (s) => s.state === 'Menu' && s.frames > 3, LOAD_TIMEOUT);
    assert.equal(await page.evaluate(() => Module.savesLoaded), true);
    assert.equal(again.level, 1, 'the next level is kept over a reload');

    // A mouse works as the finger too: a click starts the next level.
    const click = [centre[0] + 20, centre[1] + 40];
    await page.mouse.click(click[0], click[1]);
    const clicked = await waitForStatus(page, 'play after a click',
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
    const centre = [Math.round(PHONE.width / 2), Math.round(PHONE.height / 2)];
    await touches(cdp, 'touchStart', [point(1, ...centre)]);
    await page.waitForTimeout(50);
    await touches(cdp, 'touchEnd', []);
    await waitForStatus(page, 'play', (s) => s.state === 'Gameplay' && s.readsSwipe);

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

// Taps the middle of the menu until the level starts.
async function tapUntilPlay(page, cdp) {
  const centre = [Math.round(PHONE.width / 2), Math.round(PHONE.height / 2)];
  for (let attempt = 1; ; ++attempt) {
    await touches(cdp, 'touchStart', [point(1, ...centre)]);
    await page.waitForTimeout(50);
    await touches(cdp, 'touchEnd', []);
    try {
      return await waitForStatus(page, 'play', (s) => s.state === 'Gameplay' && s.readsSwipe, 10_000);
    } catch (e) {
      if (attempt === 5) throw e;
    }
  }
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
    await tapUntilPlay(page, cdp);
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
    await tapUntilPlay(page, cdp);
    const audio = await audioState(page);
    assert.equal(audio.state, null);
    assert.equal(audio.cues, 0);
    assert.deepEqual(seen.errors, [], 'console errors');
  } finally {
    await browser.close();
  }
});
