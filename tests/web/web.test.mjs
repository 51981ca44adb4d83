// web.test.mjs -- the web build played as on a phone, in headless Chromium
import assert from 'node:assert/strict';
import { cpSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { describe, it } from 'node:test';

import {
  PAGE_DIR, consoleLine, launch, open, phonePage, ready, removeDir, requirePage, servedBrowser, startServer,
  state, tempDir, touch, until,
} from './harness.mjs';

requirePage();

// Whether the screen shows the element a controller field names.
async function shows(page, field) {
  return (await state(page)).shown.includes(field);
}

function noFaults(page) {
  assert.deepEqual(page.faults, [], 'the page had errors');
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function toLevelOne(page) {
  await until('the main menu', () => shows(page, 'GUI_Sprite_Menu'));
  await touch(page, 'BtnPlay');
  await until('the level select', () => shows(page, 'GUI_Sprite_LevelSelect'));
  await touch(page, 'BtnStartLvl1');
  await until('level 1', async () => (await state(page)).CurrentLvl === 1);
}

describe('the web build on a phone', () => {
  const suite = servedBrowser();

  it('real touch taps reach level 1 and move the story on', async () => {
    const context = await suite.browser.createBrowserContext();
    const page = await phonePage(context);
    await open(page, suite.url);
    await toLevelOne(page);
    const first = (await state(page)).CurrCell;
    await touch(page, 'BtnNext');
    await until('the next story frame', async () => (await state(page)).CurrCell !== first);
    assert.notEqual((await state(page)).CurrCell, first);
    // The first touch asked for full screen; the level asked to keep the screen on.
    const status = await page.evaluate(() => window.wobblix.status());
    assert.notEqual(status.fullScreen, 'not asked');
    assert.notEqual(status.wakeLock, 'off');
    noFaults(page);
    await context.close();
  });

  it('an idle screen draws no frames', async () => {
    const context = await suite.browser.createBrowserContext();
    const page = await phonePage(context);
    await open(page, suite.url);
    await until('the main menu to settle', async () => {
      const a = await page.evaluate(() => window.wobblix.status().frames);
      await new Promise((r) => setTimeout(r, 400));
      return a === (await page.evaluate(() => window.wobblix.status().frames));
    });
    const before = await page.evaluate(() => window.wobblix.status().frames);
    await new Promise((r) => setTimeout(r, 1000));
    assert.equal(await page.evaluate(() => window.wobblix.status().frames), before);
    // A tap wakes it.
    await touch(page, 'BtnPlay');
    await until('a frame after the tap',
                async () => (await page.evaluate(() => window.wobblix.status().frames)) > before);
    noFaults(page);
    await context.close();
  });

  it('back opens the quit panel in the menus and the leave-level panel in a level', async () => {
    const context = await suite.browser.createBrowserContext();
    const page = await phonePage(context);
    await open(page, suite.url);
    await until('the main menu', () => shows(page, 'GUI_Sprite_Menu'));
    await touch(page, 'BtnPlay');  // the back key counts only after a gesture
    await until('the level select', () => shows(page, 'GUI_Sprite_LevelSelect'));
    await touch(page, 'BtnBack');
    await until('the main menu', () => shows(page, 'GUI_Sprite_Menu'));
    const address = page.url();
    await page.goBack();
    await until('the quit panel', () => shows(page, 'Exit2PanelObj'));
    assert.equal(page.url(), address, 'the back key left the page');
    await touch(page, 'BtnNO2');
    await until('the quit panel to close', async () => !(await shows(page, 'Exit2PanelObj')));
    await toLevelOne(page);
    await page.keyboard.press('Escape');
    await until('the leave-level panel', () => shows(page, 'ExitPanelObj'));
    await touch(page, 'BtnNO');
    await until('the panel to close', async () => !(await shows(page, 'ExitPanelObj')));
    await page.goBack();
    await until('the leave-level panel', () => shows(page, 'ExitPanelObj'));
    assert.equal(page.url(), address);
    noFaults(page);
    await context.close();
  });

  it('quitting shows that the tab can be closed', async () => {
    const context = await suite.browser.createBrowserContext();
    const page = await phonePage(context);
    await open(page, suite.url);
    await until('the main menu', () => shows(page, 'GUI_Sprite_Menu'));
    await touch(page, 'BtnExit');
    await until('the quit panel', () => shows(page, 'Exit2PanelObj'));
    await touch(page, 'BtnOK2');
    await page.waitForSelector('#wobblix-quit', { visible: true });
    assert.match(await page.$eval('#wobblix-quit-text', (e) => e.textContent), /close this tab/);
    noFaults(page);
    await context.close();
  });

  it('upright, a localized screen asks to turn the phone', async () => {
    const context = await suite.browser.createBrowserContext();
    const page = await phonePage(context);
    await open(page, suite.url);
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    await page.waitForSelector('#wobblix-turn', { visible: true });
    assert.equal(await page.$eval('#canvas', (e) => getComputedStyle(e).visibility), 'hidden');
    await consoleLine(page, 'press BtnLanguage1');
    await until('the Russian text', async () =>
      (await page.$eval('#wobblix-turn-text', (e) => e.textContent)).includes('Поверните'));
    noFaults(page);
    await context.close();
  });

  it('sharing downloads ShareImage.png where the browser cannot share files', async () => {
    const context = await suite.browser.createBrowserContext();
    const page = await phonePage(context);
    const downloads = tempDir('wobblix-downloads-');
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads,
                                                    browserContextId: context.id });
    await open(page, suite.url);
    await until('the main menu', () => shows(page, 'GUI_Sprite_Menu'));
    await touch(page, 'BtnShare');
    await until('the share panel', () => shows(page, 'SharePanelObj'));
    await touch(page, 'ShareOk');
    await until('ShareImage.png', async () => readdirSync(downloads).includes('ShareImage.png'), 15000);
    const png = readFileSync(path.join(downloads, 'ShareImage.png'));
    assert.deepEqual([...png.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
    const shares = (await page.evaluate(() => window.wobblix.status())).shares;
    assert.deepEqual(shares.map((s) => s.how), ['download']);
    // The screen says where the picture went, in the player's language.
    const said = async () => JSON.parse(await page.evaluate(() => window.wobblix.console('state'))).notice;
    await until('the notice of the download', async () => (await said()) !== undefined);
    assert.equal(await said(), 'The picture was saved in your downloads as ShareImage.png.');
    removeDir(downloads);
    noFaults(page);
    await context.close();
  });

  it('plays on with settings in memory when the browser has no storage', async () => {
    const context = await suite.browser.createBrowserContext();
    const page = await phonePage(context, {
      before: (p) => p.evaluateOnNewDocument(() => {
        Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('denied', 'SecurityError'); } });
      }),
    });
    await open(page, suite.url);
    assert.equal((await page.evaluate(() => window.wobblix.status())).storage, 'memory');
    assert.ok(page.logLines.some((l) => l.includes('settings are kept for this visit only')));
    await until('the main menu', () => shows(page, 'GUI_Sprite_Menu'));
    await touch(page, 'SoundsOff');
    await until('a toggle in memory', async () => {
      const { store } = await state(page);
      return store.soundsOff === 1 || store.musicOff === 1;
    });
    noFaults(page);
    await context.close();
  });
});

describe('the settings in the browser', () => {
  it('a toggle survives a reload and a restart of the browser', async () => {
    const server = await startServer();
    const url = `http://127.0.0.1:${server.port}/`;
    const profile = tempDir('wobblix-profile-');
    try {
      let browser = await launch(profile);
      let page = await phonePage(browser);
      await open(page, url);
      await until('the main menu', () => shows(page, 'GUI_Sprite_Menu'));
      const off = (s) => ({ soundsOff: s.store.soundsOff ?? 0, musicOff: s.store.musicOff ?? 0 });
      const was = off(await state(page));
      await touch(page, 'SoundsOff');
      const now = await until('the toggle', async () => {
        const o = off(await state(page));
        return JSON.stringify(o) !== JSON.stringify(was) ? o : null;
      });
      // Written through to the browser's storage right after the change.
      await until('the settings to be saved', () => page.evaluate(() => window.wobblix.status().saved));
      await page.reload({ waitUntil: 'load' });
      await ready(page);
      assert.deepEqual(off(await state(page)), now);
      noFaults(page);
      await browser.close();

      browser = await launch(profile);
      page = await phonePage(browser);
      await open(page, url);
      assert.deepEqual(off(await state(page)), now);
      noFaults(page);
      await browser.close();
    } finally {
      removeDir(profile);
      await server.close();
    }
  });
});

describe('the offline copy', () => {
  it('a second start works with no network, and a new build replaces the copy on the next start', async () => {
    let server = await startServer();
    const port = server.port;
    const url = `http://127.0.0.1:${port}/`;
    const browser = await launch();
    const newer = tempDir('wobblix-newer-');
    try {
      const page = await phonePage(browser);
      await open(page, url);
      const cached = () => page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        const keys = await caches.keys();
        return keys.length === 1 && (await (await caches.open(keys[0])).keys()).length > 5 ? keys[0] : null;
      });
      const first = await until('the offline copy', cached, 20000);
      await server.close();

      await page.reload({ waitUntil: 'load' });
      await ready(page);
      assert.ok(await shows(page, 'GUI_Sprite_Menu'));
      assert.equal(await page.evaluate(() => document.documentElement.dataset.build), undefined);

      // The next build, served where the first was: a changed page,
      cpSync(PAGE_DIR, newer, { recursive: true });
      const index = path.join(newer, 'index.html');
      writeFileSync(index, readFileSync(index, 'utf8').replace('<html lang="en">',
                                                                 '<html lang="en" data-build="next">'));
      // and a service worker of another version.
      const worker = path.join(newer, 'service-worker.js');
      writeFileSync(worker, readFileSync(worker, 'utf8').replace(/const VERSION = '[^']*'/,
                                                                   "const VERSION = 'next'"));
      for (const f of ['index.html', 'service-worker.js']) {
        for (const packed of ['.gz', '.br']) rmSync(path.join(newer, f + packed), { force: true });
      }
      server = await startServer(newer, port);
      await page.reload({ waitUntil: 'load' });
      await ready(page);
      await until('the new copy', async () => {
        const key = await cached();
        return key && key !== first;
      }, 20000);
      await page.reload({ waitUntil: 'load' });
      await ready(page);
      assert.equal(await page.evaluate(() => document.documentElement.dataset.build), 'next');
      noFaults(page);
    } finally {
      await browser.close();
      await server.close();
      removeDir(newer);
    }
  });
});

// A save that parses but holds a field of the wrong kind: the reader refuses
// it by throwing inside itself, which a build that cannot catch would turn
// into a dead page.
describe('a broken level in progress in the browser', () => {
  const suite = servedBrowser();
  const cases = [
    ['a string for a number', 'level', '1', 'is not an integer'],
    ['a number for a string', 'cell', 7, 'is not a string'],
    ['a number for an object', 'lift', 5, 'is not an object'],
  ];
  for (const [name, key, value, why] of cases) {
    it(`is refused with one line and the game starts to its menu: ${name}`, async () => {
      const context = await suite.browser.createBrowserContext();
      const page = await phonePage(context);
      await open(page, suite.url);
      await until('the main menu', () => shows(page, 'GUI_Sprite_Menu'));
      await consoleLine(page, 'press BtnPlay');
      await consoleLine(page, 'press BtnStartLvl1');
      await consoleLine(page, 'frame 5');
      assert.equal(await consoleLine(page, 'tap BtnNext'), 'ok');
      assert.equal((await state(page)).resume, true);
      const had = await page.evaluate((k, v) => {
        const file = '/wobblix-data/resume.json';
        const doc = JSON.parse(FS.readFile(file, { encoding: 'utf8' }));
        const was = k in doc;
        doc[k] = v;
        FS.writeFile(file, JSON.stringify(doc));
        return was;
      }, key, value);
      assert.ok(had, `the save holds no "${key}"`);
      await until('saved', () => page.evaluate(() => window.wobblix.status().saved));

      page.logLines.length = 0;
      await page.reload({ waitUntil: 'load' });
      // A page that dies on the way never becomes ready: its fault ends the wait.
      const started = new Promise((resolve) => page.evaluate(() => window.wobblix.ready).then(resolve, resolve));
      await until('the menu, or a fault', () => page.faults.length > 0 || Promise.race([started.then(() => true),
                                                                                         sleep(50)]), 30000);
      noFaults(page);
      await until('the main menu', () => shows(page, 'GUI_Sprite_Menu'));
      const lines = page.logLines.filter((l) => l.includes('resume.json'));
      assert.equal(lines.length, 1, page.logLines.join('\n'));
      assert.ok(lines[0].includes(why), lines[0]);
      assert.equal((await state(page)).resume, false, 'a broken save is offered to continue');
      await consoleLine(page, 'press BtnContinue');
      assert.equal((await state(page)).CurrentLvl, 0);
      noFaults(page);
      await context.close();
    });
  }
});
