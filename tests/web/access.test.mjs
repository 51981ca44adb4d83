// access.test.mjs -- the web build as a screen reader meets it, in headless
// Chromium: the page's own buttons beside the canvas, their names in the
// game's language, the live region, and the zoom left to the player
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';

import { open, phonePage, requirePage, servedBrowser, settle, state, until } from './harness.mjs';

requirePage();

// The page's buttons, by their accessible names, in the page's order.
function buttonNames(page) {
  return page.$$eval('#wobblix-access-buttons button', (bs) => bs.map((b) => b.textContent));
}

function liveText(page) {
  return page.$eval('#wobblix-access-live', (e) => e.textContent);
}

// As a screen reader user does: the page's focus on the button of that
// name, then Enter. Waits for the screen to be still first (a button fading
// in takes no taps yet, for a finger neither).
async function activate(page, name) {
  await settle(page);
  const names = await until(`a button "${name}"`, async () => {
    const n = await buttonNames(page);
    return n.some((x) => x === name || x.startsWith(name)) ? n : null;
  });
  const index = names.findIndex((x) => x === name || x.startsWith(name));
  const buttons = await page.$$('#wobblix-access-buttons button');
  await buttons[index].focus();
  await page.keyboard.press('Enter');
}

function namedButtons(node, out = []) {
  if (!node) return out;
  if (node.role === 'button') out.push(node.name);
  for (const c of node.children || []) namedButtons(c, out);
  return out;
}

describe('the web build with a screen reader', () => {
  const suite = servedBrowser();

  it('starts level 1 and makes its first moves with the page buttons alone', async () => {
    const context = await suite.browser.createBrowserContext();
    const page = await phonePage(context);
    await open(page, suite.url);
    await until('the main menu said', async () => (await liveText(page)).includes('Main menu'));
    assert.ok((await buttonNames(page)).includes('Play'));

    await activate(page, 'Play');
    await until('the level select', async () => (await state(page)).shown.includes('GUI_Sprite_LevelSelect'));
    await until('the level select said', async () => (await liveText(page)).startsWith('Choose a level'));
    assert.equal((await state(page)).focus, 'press BtnStartLvl1', 'the ring is where the page focus is');

    await activate(page, 'Level 1');
    await until('level 1', async () => (await state(page)).CurrentLvl === 1);
    await until('its first scene said', async () =>
      (await liveText(page)).startsWith('Level 1, The house (cell 000-1): '));

    // The story's first frames, each by its "next" button; each is said.
    for (const cell of ['000-2', '000-3']) {
      await activate(page, 'next');
      await until(`cell ${cell}`, async () => (await state(page)).CurrCell === cell);
      await until(`cell ${cell} said`, async () => (await liveText(page)).includes(`(cell ${cell})`));
    }
    assert.equal((await state(page)).CurrCell, '000-3', 'one Enter, one move');
    assert.deepEqual(page.faults, []);
    await context.close();
  });

  it('names its buttons in the language of the game, the list of languages too', async () => {
    const context = await suite.browser.createBrowserContext();
    const page = await phonePage(context);
    await open(page, suite.url);
    await until('the page buttons', async () => (await buttonNames(page)).length > 0);
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');

    await activate(page, 'language: English');
    await until('the language list said', async () => (await liveText(page)).includes('Language'));
    const list = await buttonNames(page);
    assert.deepEqual(list, ['English (the one on)', 'Русский', 'Español', 'Français', '中文', '日本語', '한국어']);
    await activate(page, 'Русский');
    await until('the page in Russian', async () => (await page.evaluate(() => document.documentElement.lang)) === 'ru');

    const tree = await page.accessibility.snapshot();
    const names = namedButtons(tree);
    for (const n of ['Играть', 'Авторы', 'язык: Русский', 'музыка: вкл.']) assert.ok(names.includes(n), `${n} in ${names}`);
    assert.ok(!names.includes('Play'));
    await until('the live region in Russian', async () => (await liveText(page)).includes('Главное меню'));
    assert.deepEqual(page.faults, []);
    await context.close();
  });

  it('a gamepad moves the ring and taps, through the browser\'s gamepads', async () => {
    const context = await suite.browser.createBrowserContext();
    // Chromium has no pad of its own to plug in: the page's list of gamepads
    // holds one in the standard layout, whose buttons the test presses.
    const page = await phonePage(context, {
      before: (p) => p.evaluateOnNewDocument(() => {
        const pad = { id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 1, axes: [0, 0, 0, 0],
                      buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
        navigator.getGamepads = () => [pad, null, null, null];
        window.testPad = (button, down) => {
          pad.buttons[button] = { pressed: down, touched: down, value: down ? 1 : 0 };
          pad.timestamp += 1;
        };
      }),
    });
    await open(page, suite.url);
    await settle(page);
    // Standard layout: 0 is A, 13 the D-pad's down.
    const press = async (button) => {
      for (const down of [true, false]) {
        await page.evaluate((b, d) => window.testPad(b, d), button, down);
        await new Promise((r) => setTimeout(r, 150));
      }
    };
    await press(13);
    await until('the ring on the first button', async () => (await state(page)).focus === 'press BtnPlay');
    await press(13);
    await until('the ring one down', async () => (await state(page)).focus === 'press BtnCredits');
    await press(0);
    await until('the credits', async () => (await state(page)).shown.includes('CreditsObj'));
    assert.deepEqual(page.faults, []);
    await context.close();
  });

  it('lets the browser zoom, and keeps a pinch off the game', async () => {
    const context = await suite.browser.createBrowserContext();
    const page = await phonePage(context);
    await open(page, suite.url);
    const viewport = await page.$eval('meta[name=viewport]', (m) => m.content);
    assert.doesNotMatch(viewport, /user-scalable\s*=\s*(no|0)/);
    assert.doesNotMatch(viewport, /maximum-scale\s*=\s*[0-4](\.|,|$|\s)/);
    assert.equal(await page.$eval('#canvas', (c) => getComputedStyle(c).touchAction), 'none');
    await context.close();
  });
});
