// measure_web.mjs -- the web build's figures beside the desktop build's, in
// one run on one machine: transfer size, start to the first menu frame, idle
// processor in a level, a cross-fade frame's time, and the slices a tune is
// made in.
//
//   node bench/measure_web.mjs [--desktop build/release/wobblix] [--runs 5]
//
// Needs ./dev web (build/web, tests/web/node_modules) and a desktop build
// with its benchmarks (build/release or build/plain). The web side runs in
// headless Chromium emulating the phone of the tests; the desktop side on
// SDL's offscreen driver with the software renderer, as the desktop scripts
// in bench/ do. Wall-clock figures: keep the machine otherwise idle.
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

import * as h from '../tests/web/harness.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const arg = (name, dflt) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : dflt;
};
const runs = Number(arg('--runs', 5));
const desktop = arg('--desktop', ['build/release/wobblix', 'build/plain/wobblix']
  .map((p) => path.join(root, p)).find((p) => existsSync(p)));
const benchBinary = path.join(path.dirname(desktop), 'wobblix_bench');
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const kb = (n) => `${(n / 1024).toFixed(0)} KiB`;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function gzipTotal(files) {
  let raw = 0;
  let packed = 0;
  for (const f of files) {
    const bytes = readFileSync(f);
    raw += bytes.length;
    packed += gzipSync(bytes, { level: 9 }).length;
  }
  return { raw, packed };
}
function walk(dir) {
  return readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? walk(path.join(dir, e.name)) : [path.join(dir, e.name)]);
}

// ---------------------------------------------------------------- size
// The page's files, not their compressed copies.
const web = gzipTotal(walk(h.PAGE_DIR).filter((f) => !/\.(gz|br)$/.test(f)));
const fonts = JSON.parse(readFileSync(path.join(root, 'assets/fonts.json'), 'utf8'));
const fontFiles = [...fonts.text.flatMap((f) => [f.regular, f.bold]), fonts.emoji.regular].filter(
  (f) => f && existsSync(f));
const desk = gzipTotal([desktop, ...walk(path.join(root, 'assets')), ...fontFiles]);
console.log('== transfer size (gzip -9 of every file)');
console.log(`web:     ${kb(web.packed)} (${kb(web.raw)} unpacked), build/web/`);
console.log(`desktop: ${kb(desk.packed)} (${kb(desk.raw)} unpacked), the binary, assets/ and its fonts, uncut`);

// ---------------------------------------------------------------- start to the first frame
async function desktopFirstFrame() {
  return new Promise((resolve, reject) => {
    const t0 = process.hrtime.bigint();
    const p = spawn(desktop, [], { env: { ...process.env, WOBBLIX_TRACE: '1', SDL_VIDEODRIVER: 'offscreen',
                                          SDL_AUDIODRIVER: 'dummy', SDL_RENDER_DRIVER: 'software' },
                                   stdio: ['ignore', 'ignore', 'pipe'] });
    let err = '';
    p.stderr.on('data', (d) => {
      err += d;
      if (/first frame/.test(err)) {
        resolve(Number(process.hrtime.bigint() - t0) / 1e6);
        p.kill('SIGKILL');
      }
    });
    p.on('exit', () => reject(new Error(`no first frame: ${err}`)));
  });
}
const server = await h.startServer();
const url = `http://127.0.0.1:${server.port}/`;
const browser = await h.launch();
const webStarts = [];
const deskStarts = [];
for (let i = 0; i < runs; i++) {
  const context = await browser.createBrowserContext();
  const page = await h.phonePage(context);
  await h.open(page, url);
  webStarts.push(await page.evaluate(() => window.wobblix.firstFrameAt));
  await context.close();
  deskStarts.push(await desktopFirstFrame());
}
console.log(`== start to the first menu frame, median of ${runs}`);
console.log(`web:     ${median(webStarts).toFixed(0)} ms from navigation (fresh profile, no offline copy)`);
console.log(`desktop: ${median(deskStarts).toFixed(0)} ms from process start`);

// ---------------------------------------------------------------- idle in a level, cross-fade frames
const context = await browser.createBrowserContext();
const page = await h.phonePage(context);
await h.open(page, url);
await page.keyboard.press('Shift');  // a gesture: the page's sound starts after one
for (const l of ['press BtnPlay', 'frame 1', 'press BtnStartLvl1', 'frame 1', 'tap BtnNext', 'frame 0.6',
                 'tap Btns[0]', 'frame 0.6', 'tap Btns[0]', 'frame 0.6', 'tap Btns[0]', 'frame 0.6',
                 'tap Btns[0]', 'frame 1']) {
  await h.consoleLine(page, l);
}
await h.settle(page);
// The level's tune is made in its first second or so (measured below);
// idle starts once it loops by itself.
await h.until('the level tune made whole', async () => {
  const a = (await page.evaluate(() => window.wobblix.status())).audio;
  return !a || !a.music || a.music.made === 1;
}, 30000);
const cdp = await page.createCDPSession();
await cdp.send('Performance.enable');
const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
const framesBefore = (await page.evaluate(() => window.wobblix.status())).frames;
const b0 = await busy();
const w0 = Date.now();
await sleep(5000);
const webIdle = ((await busy()) - b0) / ((Date.now() - w0) / 1000);
const framesIdle = (await page.evaluate(() => window.wobblix.status())).frames - framesBefore;
console.log('== idle in a level (cell 001, nothing moving), 5 s');
console.log(`web:     main thread busy ${(webIdle * 100).toFixed(2)} % of the time, ${framesIdle} frames drawn`);

// A move between two rooms cross-fades their pictures.
const before = (await page.evaluate(() => window.wobblix.status())).frames;
await h.touch(page, 'Btns[1]');
await h.settle(page);
const st = await page.evaluate(() => window.wobblix.status());
const fade = st.frameMs.slice(Math.max(0, st.frameMs.length - (st.frames - before)));
console.log('== a cross-fade frame (level 1, one move)');
console.log(`web:     median ${median(fade.slice(1)).toFixed(2)} ms over ${fade.length - 1} frames ` +
            `(first ${fade[0].toFixed(2)} ms), game step + drawing, as timed inside the page`);
await context.close();

// ---------------------------------------------------------------- the tune, made in slices
// A real touch starts the page's sound; level 1's tune is made from its
// score in slices on the page's timer, then loops in the browser's audio
// thread. Each slice's time is the main thread's share.
{
  const ctx2 = await browser.createBrowserContext();
  const p2 = await h.phonePage(ctx2);
  await h.open(p2, url);
  await h.touch(p2, 'BtnPlay');
  await h.settle(p2);
  const audio = () => p2.evaluate(() => window.wobblix.status().audio);
  const was = await audio();
  await h.consoleLine(p2, 'press BtnStartLvl1');
  await h.until('level 1\'s tune made whole', async () => {
    const a = await audio();
    return a && a.parts > was.parts && a.music && a.music.made === 1;
  }, 30000);
  const a = await audio();
  const count = a.slices.count - was.slices.count;
  console.log('== the level 1 tune made in slices on the page\'s timer');
  console.log(`web:     ${a.music.seconds.toFixed(1)} s of tune in ${count} slices, ` +
              `${(a.slices.ms - was.slices.ms).toFixed(0)} ms in all (longest slice of the page ` +
              `${a.slices.longestMs.toFixed(2)} ms), ${a.late - was.late} parts late`);
  await ctx2.close();
}
await browser.close();
await server.close();

if (existsSync(benchBinary)) {
  const out = execFileSync(benchBinary, ['--benchmark_filter=BM_(CrossFadeFrame|IdleLoop)',
                                         '--benchmark_format=console'],
                           { encoding: 'utf8', env: { ...process.env, SDL_VIDEODRIVER: 'offscreen' } });
  console.log(`desktop (${path.relative(root, benchBinary)}):`);
  for (const line of out.split('\n').filter((l) => l.startsWith('BM_'))) console.log(`  ${line}`);
}
const idle = execFileSync('python3', [path.join(root, 'bench/measure_idle.py'), '--binary', desktop,
                                      '--seconds', '5'], { encoding: 'utf8' });
console.log('desktop idle (main menu, bench/measure_idle.py):');
console.log(idle.trim().split('\n').map((l) => `  ${l}`).join('\n'));
