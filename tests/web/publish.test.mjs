// publish.test.mjs -- the web build as a phone's network and battery meet
// it, in headless Chromium: what is fetched and how it is sent, the fonts
// of a language fetched when it is chosen and kept offline, the stopped
// frame loop, and the saves a crashed page leaves.
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { describe, it } from 'node:test';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';

import {
  PAGE_DIR, consoleLine, countAnimationFrames, launch, open, pagePoint, phonePage, ready, removeDir, requirePage,
  servedBrowser, settle, startServer, state, tempDir, until,
} from './harness.mjs';

requirePage();
const FILES = readdirSync(PAGE_DIR);
const CJK = FILES.filter((f) => /^NotoSansCJK.*\.tt[cf]$/.test(f));
const isCjk = (url) => CJK.some((f) => url.endsWith('/' + f));
const EMOJI = FILES.filter((f) => /^NotoColorEmoji.*\.ttf$/.test(f));
const isEmoji = (url) => EMOJI.some((f) => url.endsWith('/' + f));

function noFaults(page) {
  assert.deepEqual(page.faults, [], 'the page had errors');
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Every response the page got: its file name and headers.
function recordResponses(page) {
  const seen = [];
  page.on('response', (r) => seen.push({ url: r.url(), file: new URL(r.url()).pathname.slice(1) || 'index.html',
                                         headers: r.headers(), status: r.status() }));
  return seen;
}

function get(port, file, encoding) {
  return new Promise((resolve, reject) => {
    http.get({ host: '127.0.0.1', port, path: '/' + file, headers: { 'Accept-Encoding': encoding } }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ headers: res.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

// The pixels of the Play button's label, as a PNG.
async function playLabel(page) {
  await settle(page);
  const p = await pagePoint(page, 'BtnPlay');
  return page.screenshot({ clip: { x: p.x - 70, y: p.y - 16, width: 140, height: 32 } });
}

// Level 1's bedroom where the key lies, whose placeholder is an emoji,
// from the main menu of a first start; and its pixels there.
async function toTheKey(page) {
  await consoleLine(page, 'press BtnPlay');
  await consoleLine(page, 'press BtnStartLvl1');
  await until('level 1', async () => (await state(page)).CurrentLvl === 1);
  await consoleLine(page, 'frame 5');
  // Past the opening's five pages, each once its button is shown again.
  for (let i = 0; i < 5; i++) await until('the next page', async () => (await consoleLine(page, 'tap BtnNext')) === 'ok');
  await until('the bedroom', async () => (await consoleLine(page, 'tap Btns[1]')) === 'ok');
  await until('the key', async () => (await state(page)).CurrCell === '005');
}
async function theKey(page) {
  await settle(page);
  const p = await pagePoint(page, 'BtnPickUp');
  return page.screenshot({ clip: { x: p.x - 60, y: p.y - 60, width: 120, height: 120 } });
}
const emojiState = async (page) => (await page.evaluate(() => window.wobblix.status())).emoji;

// Japanese, from the flag's language panel.
async function pickJapanese(page) {
  assert.equal(await consoleLine(page, 'press BtnFlag'), 'ok');
  assert.equal(await consoleLine(page, 'press BtnLanguage5'), 'ok');
}

describe('a first start on a phone network', () => {
  const shared = servedBrowser();

  it('comes compressed, under hashed names cached for a year, and without the CJK face in English', async () => {
    const context = await shared.browser.createBrowserContext();
    const page = await phonePage(context);
    const seen = recordResponses(page);
    await open(page, shared.url);
    const game = seen.filter((r) => /^index\.[0-9a-f]{12}\.(js|wasm|data)$/.test(r.file));
    assert.deepEqual(game.map((r) => path.extname(r.file)).sort(), ['.data', '.js', '.wasm']);
    for (const r of game) {
      assert.equal(r.headers['content-encoding'], 'br', `${r.file} was not sent compressed`);
      assert.match(r.headers['cache-control'], /max-age=31536000/, r.file);
    }
    const index = seen.find((r) => r.file === 'index.html');
    assert.equal(index.headers['cache-control'], 'no-cache');
    assert.equal(index.headers['content-encoding'], 'br');
    assert.deepEqual(seen.filter((r) => isCjk(r.url)).map((r) => r.file), [], 'English fetched the CJK face');
    assert.equal((await page.evaluate(() => window.wobblix.status())).fonts, 'first face');
    noFaults(page);
    await context.close();

    // A client that takes only gzip gets gzip, and the bytes are the file's.
    const wasm = game.find((r) => r.file.endsWith('.wasm')).file;
    const gz = await get(shared.server.port, wasm, 'gzip');
    assert.equal(gz.headers['content-encoding'], 'gzip');
    assert.equal(gz.headers['content-type'], 'application/wasm');
    assert.ok(gunzipSync(gz.body).equals(readFileSync(path.join(PAGE_DIR, wasm))));
    const br = await get(shared.server.port, 'index.html', 'gzip, br');
    assert.equal(brotliDecompressSync(br.body).toString(), readFileSync(path.join(PAGE_DIR, 'index.html'), 'utf8'));
    const none = await get(shared.server.port, 'index.html', 'identity');
    assert.equal(none.headers['content-encoding'], undefined);
  });

  it('shows a loading bar with the bytes, in the remembered language, before the game is there', async () => {
    const context = await shared.browser.createBrowserContext();
    const page = await phonePage(context);
    let release;
    const held = new Promise((r) => { release = r; });
    await page.setRequestInterception(true);
    page.on('request', async (req) => {
      if (req.url().endsWith('.wasm')) await held;
      req.continue();
    });
    await page.goto(`${shared.url}?lang=Japan`, { waitUntil: 'domcontentloaded' });
    const text = await until('the bytes to count', async () => {
      const t = await page.$eval('#wobblix-progress', (e) => e.textContent);
      return /^読み込み中 \d+\.\d \/ \d+\.\d MB$/.test(t) && !t.startsWith('読み込み中 0.0') ? t : null;
    });
    const [loaded, total] = text.match(/[\d.]+/g).map(Number);
    assert.ok(loaded < total, text);
    assert.equal(await page.$eval('html', (e) => e.lang), 'ja');
    const bar = await page.$eval('#wobblix-bar', (e) => Number(e.getAttribute('aria-valuenow')));
    assert.ok(bar > 0 && bar < 100, `the bar stands at ${bar}`);
    release();
    await ready(page);
    assert.equal(await page.$eval('#wobblix-loading', (e) => getComputedStyle(e).display), 'none');
    noFaults(page);
    await context.close();
  });
});

describe('the CJK face', () => {
  it('is fetched when Japanese is chosen, draws it as a Japanese start does, and again offline', async () => {
    const server = await startServer();
    const url = `http://127.0.0.1:${server.port}/`;
    const browser = await launch();
    let online = true;
    try {
      // What the label looks like with the face there from the start.
      const ref = await phonePage(await browser.createBrowserContext());
      await open(ref, `${url}?lang=Japan`);
      const drawn = await playLabel(ref);

      const context = await browser.createBrowserContext();
      const page = await phonePage(context);
      const seen = recordResponses(page);
      // The face is held back until the label was drawn without it (past
      // the service worker, whose fetches the page's interception misses).
      await page.setBypassServiceWorker(true);
      let release;
      const held = new Promise((r) => { release = r; });
      const hold = async (req) => {
        if (isCjk(req.url())) await held;
        req.continue();
      };
      await page.setRequestInterception(true);
      page.on('request', hold);
      await open(page, url);
      await pickJapanese(page);
      assert.equal((await state(page)).language, 'Japan');
      const boxes = await playLabel(page);
      assert.ok(!boxes.equals(drawn), 'the label looked right before its face arrived');
      release();
      await until('the face', async () => (await page.evaluate(() => window.wobblix.status())).fonts === 'all');
      assert.ok((await playLabel(page)).equals(drawn), 'the label is not drawn as a Japanese start draws it');
      assert.deepEqual(seen.filter((r) => isCjk(r.url)).map((r) => r.file).sort(), [...CJK].sort());
      page.off('request', hold);
      await page.setRequestInterception(false);
      await page.setBypassServiceWorker(false);

      // Kept by the offline copy once fetched through it: the next start,
      // with no network, is in Japanese and draws it.
      await page.reload({ waitUntil: 'load' });
      await ready(page);
      await until('the face in the offline copy', () => page.evaluate(async (names) => {
        await navigator.serviceWorker.ready;
        const keys = await caches.keys();
        const c = await caches.open(keys[0]);
        return (await Promise.all(names.map((n) => c.match(n)))).every(Boolean);
      }, CJK), 20000);
      await server.close();
      online = false;
      await page.reload({ waitUntil: 'load' });
      await ready(page);
      assert.equal((await state(page)).language, 'Japan');
      assert.equal((await page.evaluate(() => window.wobblix.status())).fonts, 'all');
      assert.ok((await playLabel(page)).equals(drawn), 'offline, the label is not drawn in its face');
      noFaults(page);
    } finally {
      await browser.close();
      if (online) await server.close();
    }
  });
});

describe('the emoji face', () => {
  it('comes after the first frame, the placeholders are drawn again with it, and it is kept offline', async () => {
    assert.equal(EMOJI.length, 1, 'the page has no emoji face of its own');
    const server = await startServer();
    const url = `http://127.0.0.1:${server.port}/`;
    const browser = await launch();
    let online = true;
    try {
      const ref = await phonePage(await browser.createBrowserContext());
      await open(ref, url);
      await until('the face', async () => (await emojiState(ref)) === 'in');
      await toTheKey(ref);
      const drawn = await theKey(ref);

      // Held back (past the service worker) until the key was drawn
      // without it; asked for only once the first menu frame was there.
      const context = await browser.createBrowserContext();
      const page = await phonePage(context);
      await page.setBypassServiceWorker(true);
      let release;
      const held = new Promise((r) => { release = r; });
      const askedAfter = [];
      const hold = async (req) => {
        if (isEmoji(req.url())) {
          askedAfter.push(await page.evaluate(() => typeof window.wobblix.firstFrameAt === 'number'));
          await held;
        }
        req.continue();
      };
      await page.setRequestInterception(true);
      page.on('request', hold);
      await open(page, url);
      await until('the face asked for', async () => askedAfter.length > 0);
      assert.deepEqual(askedAfter, [true], 'the face was asked for before the first menu frame');
      assert.equal(await emojiState(page), 'fetching');
      await toTheKey(page);
      assert.ok(!(await theKey(page)).equals(drawn), 'the key looked the same without its face');
      release();
      await until('the face', async () => (await emojiState(page)) === 'in');
      assert.ok((await theKey(page)).equals(drawn), 'the key is not drawn again with its face');
      page.off('request', hold);
      await page.setRequestInterception(false);
      await page.setBypassServiceWorker(false);

      // The offline copy holds it from its making: a start with no network
      // draws the key with it.
      await until('the face in the offline copy', () => page.evaluate(async (names) => {
        const reg = await navigator.serviceWorker.getRegistration();
        if (!reg || !reg.active) return false;
        const keys = await caches.keys();
        const c = await caches.open(keys[0]);
        return (await Promise.all(names.map((n) => c.match(n)))).every(Boolean);
      }, EMOJI), 20000);
      await server.close();
      online = false;
      await page.reload({ waitUntil: 'load' });
      await ready(page);
      await until('the face offline', async () => (await emojiState(page)) === 'in');
      await consoleLine(page, 'press BtnContinue');
      await until('the key', async () => (await state(page)).CurrCell === '005');
      assert.ok((await theKey(page)).equals(drawn), 'offline, the key is not drawn with its face');
      noFaults(page);
      noFaults(ref);
    } finally {
      await browser.close();
      if (online) await server.close();
    }
  });
});

describe('idle on the battery', () => {
  it('a still level runs no animation-frame callback for seconds, and a tap wakes it', async () => {
    const server = await startServer();
    const browser = await launch();
    try {
      const page = await phonePage(browser, { before: (p) => p.evaluateOnNewDocument(countAnimationFrames) });
      await open(page, `http://127.0.0.1:${server.port}/`);
      const callbacks = () => page.evaluate(() => window.rafCallbacks);
      const stillFor = async (ms) => {
        const a = await callbacks();
        await sleep(ms);
        return (await callbacks()) - a;
      };
      // The menus, once their fades are over.
      await until('the menus to stop', async () => (await stillFor(500)) === 0, 15000);
      assert.equal(await stillFor(2000), 0, 'the idle menu ran animation frames');

      const tap = async (element) => {
        const p = await pagePoint(page, element);
        await page.touchscreen.tap(p.x, p.y);
      };
      await tap('BtnPlay');
      await until('the level select', async () => (await state(page)).shown.includes('GUI_Sprite_LevelSelect'));
      await until('the level select to stop', async () => (await stillFor(500)) === 0, 15000);
      await tap('BtnStartLvl1');
      await until('level 1', async () => (await state(page)).CurrentLvl === 1);
      await until('the next button', async () => (await state(page)).next, 15000);
      await until('the level to stop', async () => (await stillFor(500)) === 0, 15000);
      const cell = (await state(page)).CurrCell;
      assert.equal(await stillFor(3000), 0, 'the idle level ran animation frames');

      const before = await callbacks();
      await tap('BtnNext');
      await until('the next frame of the story', async () => (await state(page)).CurrCell !== cell);
      assert.ok((await callbacks()) > before, 'the tap did not wake the frame loop');
      assert.ok((await page.evaluate(() => window.wobblix.status())).loopWakes > 0);
      noFaults(page);
    } finally {
      await browser.close();
      await server.close();
    }
  });
});

describe('a crashed page', () => {
  it('leaves the settings and the level in progress as before or after the change, never broken', async () => {
    const server = await startServer();
    const url = `http://127.0.0.1:${server.port}/`;
    const profile = tempDir('wobblix-crash-');
    const browser = await launch(profile);
    try {
      const start = async () => {
        const page = await phonePage(browser);
        await open(page, url);
        await until('the main menu', async () => (await state(page)).shown.includes('GUI_Sprite_Menu'));
        return page;
      };
      const crash = async (page, afterMs) => {
        const cdp = await page.createCDPSession();
        const crashed = new Promise((r) => page.once('error', r));
        if (afterMs) await sleep(afterMs);
        // A crashed renderer never answers the command itself.
        cdp.send('Page.crash').catch(() => {});
        await crashed;
        await page.close().catch(() => {});
      };
      const settings = (s) => ({ soundsOff: s.store.soundsOff ?? 0, musicOff: s.store.musicOff ?? 0,
                                 firstTime: s.store.firstTime ?? null });
      // A level in progress to begin with.
      let page = await start();
      await consoleLine(page, 'press BtnPlay');
      await consoleLine(page, 'press BtnStartLvl1');
      await consoleLine(page, 'frame 5');
      assert.equal(await consoleLine(page, 'tap BtnNext'), 'ok');
      assert.equal((await state(page)).resume, true);
      await until('saved', () => page.evaluate(() => window.wobblix.status().saved));
      await page.close();

      for (const afterMs of [0, 1, 4, 12]) {
        // A setting changed, then the page dies.
        page = await start();
        const was = settings(await state(page));
        await consoleLine(page, 'press SoundsOff');
        const changed = settings(await state(page));
        assert.notDeepEqual(changed, was);
        await crash(page, afterMs);
        page = await start();
        let s = await state(page);
        assert.ok([JSON.stringify(was), JSON.stringify(changed)].includes(JSON.stringify(settings(s))),
                  `after a crash ${afterMs} ms on, the settings are ${JSON.stringify(settings(s))}`);
        assert.equal(s.resume, true, 'the level in progress was lost with a setting');
        assert.ok(!page.logLines.some((l) => /corrupt/.test(l)), page.logLines.join('\n'));

        // A move in the level, then the page dies.
        await consoleLine(page, 'press BtnContinue');
        await until('the level', async () => (await state(page)).CurrentLvl === 1);
        const from = (await state(page)).CurrCell;
        await consoleLine(page, 'frame 5');
        assert.equal(await consoleLine(page, 'tap BtnNext'), 'ok');
        const to = (await state(page)).CurrCell;
        assert.notEqual(to, from);
        const kept = settings(await state(page));
        await crash(page, afterMs);
        page = await start();
        s = await state(page);
        assert.deepEqual(settings(s), kept);
        assert.equal(s.resume, true, `after a crash ${afterMs} ms on, Continue is not offered`);
        await consoleLine(page, 'press BtnContinue');
        await until('the level', async () => (await state(page)).CurrentLvl === 1);
        const at = (await state(page)).CurrCell;
        assert.ok([from, to].includes(at), `continued at ${at}, neither ${from} nor ${to}`);
        assert.ok(!page.logLines.some((l) => /corrupt/.test(l)), page.logLines.join('\n'));
        await until('saved', () => page.evaluate(() => window.wobblix.status().saved));
        await page.close();
      }
    } finally {
      await browser.close();
      await server.close();
      removeDir(profile);
    }
  });
});
