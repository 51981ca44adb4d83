// harness.mjs -- the web build in Debian's Chromium, headless, as a phone
// in landscape: the page server, the browser, and the game's own console.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

import { serve } from '../../web/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const PAGE_DIR = process.env.WOBBLIX_WEB_DIR || path.resolve(here, '../../build/web');
export const PHONE = { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
                       isLandscape: true };
const PHONE_AGENT = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
                    'Chrome/124.0 Mobile Safari/537.36';

// Chromium from a setting, else the first one on PATH.
export function chromiumPath() {
  if (process.env.WOBBLIX_CHROMIUM) return process.env.WOBBLIX_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no chromium on PATH (set WOBBLIX_CHROMIUM)');
}

export function requirePage() {
  if (!existsSync(path.join(PAGE_DIR, 'index.html'))) {
    throw new Error(`no web build at ${PAGE_DIR}: run ./dev web first`);
  }
}

export async function startServer(dir = PAGE_DIR, port = 0) {
  return serve(dir, port);
}

export function tempDir(prefix) {
  return mkdtempSync(path.join(os.tmpdir(), prefix));
}
export function removeDir(dir) {
  rmSync(dir, { recursive: true, force: true });
}

// The page served and one browser for the tests of a suite, started before
// them and stopped after: its `url` and `browser` are there once they run.
export function servedBrowser() {
  const suite = {};
  before(async () => {
    suite.server = await startServer();
    suite.url = `http://127.0.0.1:${suite.server.port}/`;
    suite.browser = await launch();
  });
  after(async () => {
    await suite.browser?.close();
    await suite.server?.close();
  });
  return suite;
}

// A fresh browser; with userDataDir its storage outlives it.
export async function launch(userDataDir) {
  const args = ['--no-first-run', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--disable-quic', '--enable-unsafe-swiftshader'];
  // Chromium will not start as root with its sandbox on; nobody else gets it off.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromiumPath(), headless: true, args, userDataDir,
                            protocolTimeout: 60000 });
}

// For evaluateOnNewDocument: window.rafCallbacks counts the animation-frame
// callbacks the page runs.
export function countAnimationFrames() {
  window.rafCallbacks = 0;
  const ask = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) => ask((t) => {
    window.rafCallbacks++;
    cb(t);
  });
}

// A page emulating the phone, with every page error and console error kept
// in page.faults.
export async function phonePage(browser, { before } = {}) {
  const page = await browser.newPage();
  page.faults = [];
  page.logLines = [];
  page.on('pageerror', (e) => page.faults.push(`page error: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error') page.faults.push(`console error: ${m.text()}`);
    else page.logLines.push(m.text());
  });
  await page.emulate({ viewport: PHONE, userAgent: PHONE_AGENT });
  if (before) await before(page);
  return page;
}

export async function open(page, url) {
  await page.goto(url, { waitUntil: 'load' });
  await ready(page);
}

export async function ready(page) {
  await page.waitForFunction(() => Boolean(window.wobblix && window.wobblix.ready), { timeout: 30000 });
  await page.evaluate(() => window.wobblix.ready);
}

// One console command of the running game, as `wobblix console` answers it.
export function consoleLine(page, line) {
  return page.evaluate((l) => window.wobblix.console(l), line);
}
export async function state(page) {
  return JSON.parse(await consoleLine(page, 'state'));
}

export async function until(what, check, timeoutMs = 10000) {
  const end = Date.now() + timeoutMs;
  let last;
  while (Date.now() < end) {
    last = await check();
    if (last) return last;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`timed out waiting for ${what}`);
}

// Where an element is on the page: the console's layout point, through
// the letterbox the canvas shows the 16:9 screen in.
export async function pagePoint(page, element) {
  const answer = await until(`${element} to be shown`, async () => {
    const a = await consoleLine(page, `where ${element}`);
    return a.startsWith('error') ? null : a;
  });
  const [x, y] = answer.split(' ').map(Number);
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  const scale = Math.min(box.width / 1280, box.height / 720);
  return { x: box.left + (box.width - 1280 * scale) / 2 + x * scale,
           y: box.top + (box.height - 720 * scale) / 2 + y * scale };
}

// Until the game draws no more frames (its fades and slides are over), or
// a few seconds have passed.
export async function settle(page) {
  const frames = () => page.evaluate(() => window.wobblix.status().frames);
  const end = Date.now() + 5000;
  let last = await frames();
  while (Date.now() < end) {
    await new Promise((r) => setTimeout(r, 250));
    const now = await frames();
    if (now === last) return;
    last = now;
  }
}

// A finger's tap on an element, through the browser's touch events, once
// the screen is still (a button fading in may not take taps yet).
export async function touch(page, element) {
  await settle(page);
  const p = await pagePoint(page, element);
  await page.touchscreen.tap(p.x, p.y);
}

export async function look(page) {
  return consoleLine(page, 'look');
}
