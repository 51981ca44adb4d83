// measure_publish.mjs -- the web build as a phone meets it, beside another
// build in the same run: the bytes of a first start in English and in
// Japanese (gzip and brotli), the first menu frame against a blank SDL page
// built with the same flags (the floor), and the main thread's busy time
// with the animation-frame callbacks while the menus and a level stand idle.
//
//   node bench/measure_publish.mjs [--page build/web] [--beside OTHER_PAGE_DIR]
//        [--floor build/web-build/floor] [--runs 5] [--seconds 20]
//
// Both folders are served by web/serve.mjs, each as it is (a folder without
// compressed copies is sent uncompressed, as it would be). Needs ./dev web
// and tests/web/node_modules. Wall-clock figures: keep the machine idle.
import { existsSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

import * as h from '../tests/web/harness.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const arg = (name, dflt) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : dflt;
};
const runs = Number(arg('--runs', 5));
const seconds = Number(arg('--seconds', 20));
const builds = [['this build', path.resolve(arg('--page', path.join(root, 'build/web')))]];
if (arg('--beside')) builds.unshift(['beside', path.resolve(arg('--beside'))]);
const floorDir = path.resolve(arg('--floor', path.join(root, 'build/web-build/floor')));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const kb = (n) => `${(n / 1000).toFixed(0)} kB`;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The bytes a file goes over the wire as: its compressed copy where the
// folder has one, else compressed now (what a host compressing on the fly
// would send).
function sent(dir, file, how) {
  const p = path.join(dir, file);
  const packed = `${p}.${how === 'gzip' ? 'gz' : 'br'}`;
  if (existsSync(packed)) return statSync(packed).size;
  const bytes = readFileSync(p);
  return how === 'gzip' ? gzipSync(bytes, { level: 9 }).length
    : brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
}

const browser = await h.launch();
async function freshPage(url, { countFrames = false } = {}) {
  const context = await browser.createBrowserContext();
  const page = await h.phonePage(context, countFrames
    ? { before: (p) => p.evaluateOnNewDocument(h.countAnimationFrames) } : {});
  const files = [];
  page.on('response', (r) => {
    const u = new URL(r.url());
    if (u.origin === new URL(url).origin) files.push(decodeURIComponent(u.pathname.slice(1)) || 'index.html');
  });
  await h.open(page, url);
  return { context, page, files };
}

// ---------------------------------------------------------------- bytes of a first start
console.log('== a first start: the files the page fetches until its first menu frame');
for (const [name, dir] of builds) {
  const server = await h.startServer(dir);
  for (const language of ['English', 'Japan']) {
    const { context, files } = await freshPage(`http://127.0.0.1:${server.port}/?lang=${language}`);
    const got = [...new Set(files)].filter((f) => existsSync(path.join(dir, f)) && !f.endsWith('.png') &&
                                                  !f.endsWith('.webmanifest'));
    const raw = got.reduce((n, f) => n + statSync(path.join(dir, f)).size, 0);
    const gz = got.reduce((n, f) => n + sent(dir, f, 'gzip'), 0);
    const br = got.reduce((n, f) => n + sent(dir, f, 'br'), 0);
    console.log(`${name.padEnd(10)} ${language.padEnd(8)} gzip ${kb(gz).padStart(8)}, brotli ${kb(br).padStart(8)}, ` +
                `${kb(raw)} unpacked, ${got.length} files`);
    await context.close();
  }
  await server.close();
}

// ---------------------------------------------------------------- the first menu frame
if (existsSync(path.join(floorDir, 'index.html'))) {
  console.log(`== the first menu frame beside the floor (a blank SDL page, same flags), median of ${runs}`);
  const floorServer = await h.startServer(floorDir);
  const servers = [];
  for (const [, dir] of builds) servers.push(await h.startServer(dir));
  const floor = [];
  const game = builds.map(() => []);
  for (let i = 0; i < runs; i++) {
    {
      const context = await browser.createBrowserContext();
      const page = await h.phonePage(context);
      await page.goto(`http://127.0.0.1:${floorServer.port}/`, { waitUntil: 'load' });
      await page.waitForFunction(() => typeof window.floorFrameAt === 'number', { timeout: 30000 });
      floor.push(await page.evaluate(() => window.floorFrameAt));
      await context.close();
    }
    for (let b = 0; b < builds.length; b++) {
      const { context, page } = await freshPage(`http://127.0.0.1:${servers[b].port}/`);
      game[b].push(await page.evaluate(() => window.wobblix.firstFrameAt));
      await context.close();
    }
  }
  console.log(`floor      ${median(floor).toFixed(0)} ms from navigation`);
  builds.forEach(([name], b) => console.log(`${name.padEnd(10)} ${median(game[b]).toFixed(0)} ms, ` +
                                            `${(median(game[b]) / median(floor)).toFixed(2)} × the floor`));
  await floorServer.close();
  for (const s of servers) await s.close();
} else {
  console.log(`(no floor page at ${floorDir}: run ./dev web)`);
}

// ---------------------------------------------------------------- idle
console.log(`== idle: the main thread's busy time (Chromium's task duration) over ${seconds} s`);
for (const [name, dir] of builds) {
  const server = await h.startServer(dir);
  const { context, page } = await freshPage(`http://127.0.0.1:${server.port}/`, { countFrames: true });
  // A key nobody binds, as a player's first tap: a page starts its sound
  // only after a gesture, and the figures are of an idle screen with music.
  await page.keyboard.press('Shift');
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const measure = async (where) => {
    await h.settle(page);
    await sleep(1000);
    const b0 = await busy();
    const r0 = await page.evaluate(() => window.rafCallbacks);
    const t0 = Date.now();
    await sleep(seconds * 1000);
    const share = ((await busy()) - b0) / ((Date.now() - t0) / 1000);
    const rafs = (await page.evaluate(() => window.rafCallbacks)) - r0;
    console.log(`${name.padEnd(10)} ${where.padEnd(14)} busy ${(share * 100).toFixed(2)} %, ` +
                `${rafs} animation-frame callbacks`);
  };
  await measure('main menu');
  for (const l of ['press BtnPlay', 'frame 1', 'press BtnStartLvl1', 'frame 5']) await h.consoleLine(page, l);
  await measure('level 1, idle');
  await context.close();
  await server.close();
}
await browser.close();
