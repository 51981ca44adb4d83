// start_tasks.mjs -- the main thread's long tasks of a first start, on a
// processor slowed 4× as the mobile audit slows it: each task over 50 ms
// from the first paint until the game stands idle in its menu, their
// blocking time (what is over 50 ms, summed), the first frames' times and
// the largest contentful paint's element. Beside another build in the same
// run, to tell what one change did where the audit's own figure swings.
//
//   node bench/lighthouse/start_tasks.mjs [--page build/web] [--beside OTHER_PAGE_DIR] [--runs 3]
//
// Needs ./dev web and tests/web/node_modules. Wall-clock figures: keep the
// machine idle.
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import * as h from '../../tests/web/harness.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const arg = (name, dflt) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : dflt;
};
const runs = Number(arg('--runs', 3));
const builds = [['this build', path.resolve(arg('--page', path.join(root, 'build/web')))]];
if (arg('--beside')) builds.unshift(['beside', path.resolve(arg('--beside'))]);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Before the page's own script: every long task and paint candidate kept.
function observe() {
  window.startTasks = [];
  window.startPaints = [];
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) window.startTasks.push([e.startTime, e.duration]);
  }).observe({ type: 'longtask', buffered: true });
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) {
      const el = e.element;
      window.startPaints.push({ at: e.startTime, size: e.size, element: el ? `${el.tagName.toLowerCase()}#${el.id}` : '?' });
    }
  }).observe({ type: 'largest-contentful-paint', buffered: true });
}

const browser = await h.launch();
async function once(url) {
  const context = await browser.createBrowserContext();
  try {
    const page = await h.phonePage(context, { before: (p) => p.evaluateOnNewDocument(observe) });
    await page.emulateCPUThrottling(4);
    await h.open(page, url);
    // The menu's pictures that the first frame left for later, and the
    // faces fetched after it, come within a few seconds.
    await new Promise((r) => setTimeout(r, 4000));
    return await page.evaluate(() => {
      const fcp = performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? 0;
      const tasks = window.startTasks.filter(([at]) => at >= fcp);
      const last = window.startPaints[window.startPaints.length - 1] || {};
      return {
        tasks: tasks.map(([, d]) => Math.round(d)),
        blocking: tasks.reduce((sum, [, d]) => sum + Math.max(0, d - 50), 0),
        fcp,
        lcp: last.at ?? 0,
        lcpElement: last.element ?? 'none',
        firstFrameAt: window.wobblix.firstFrameAt,
        frames: window.wobblix.status().frameMs.slice(0, 4).map(Math.round),
      };
    });
  } finally {
    await context.close();
  }
}

try {
  for (const [name, dir] of builds) {
    const server = await h.startServer(dir);
    const got = [];
    try {
      for (let i = 0; i < runs; i++) got.push(await once(`http://127.0.0.1:${server.port}/`));
    } finally {
      await server.close();
    }
    const m = got.sort((a, b) => a.blocking - b.blocking)[Math.floor(got.length / 2)];
    console.log(`${name} (${path.relative(root, dir) || dir}), median of ${runs} by blocking time:`);
    console.log(`  blocking ${Math.round(m.blocking)} ms (runs ${got.map((g) => Math.round(g.blocking)).join(', ')}); ` +
                `long tasks ${m.tasks.join(', ')} ms`);
    console.log(`  first paint ${Math.round(m.fcp)} ms, largest paint ${Math.round(m.lcp)} ms (${m.lcpElement}), ` +
                `first frame at ${Math.round(median(got.map((g) => g.firstFrameAt)))} ms; first frames ${m.frames.join(', ')} ms`);
  }
} finally {
  await browser.close();
}
