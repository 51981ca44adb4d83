// lighthouse.mjs -- the audit a web publisher runs (Lighthouse, the version
// package-lock.json pins, its mobile preset: a mid-range phone on a slow 4G
// network, simulated) against the page as `./dev web serve` sends it, and
// the four scores with the metrics written into docs/performance.md
// between its lighthouse markers. A benchmark, not a test: the figures
// move with the machine.
//
//   (cd bench/lighthouse && npm ci) && node bench/lighthouse/lighthouse.mjs [--page build/web] [--runs 3]
//       [--keep DIR] [--no-write]
//
// --keep writes each run's whole report (lighthouse-N.json) and trace
// (trace-N.json, for DevTools' performance panel) into DIR: which element
// was the largest paint, which tasks blocked; --no-write leaves
// docs/performance.md alone.
//
// After ./dev web and its browser tests' client (tests/web/node_modules).
//
// Chromium from WOBBLIX_CHROMIUM or PATH, as the browser tests take it.
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';

import { chromiumPath } from '../../tests/web/harness.mjs';
import { serve } from '../../web/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const arg = (name, dflt) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : dflt;
};
const pageDir = path.resolve(arg('--page', path.join(root, 'build/web')));
const runs = Number(arg('--runs', 3));
const doc = path.join(root, 'docs/performance.md');
const keep = arg('--keep', '');
const write = !process.argv.includes('--no-write');

const CATEGORIES = ['performance', 'accessibility', 'best-practices', 'seo'];
const METRICS = [
  ['first-contentful-paint', 'first contentful paint'],
  ['largest-contentful-paint', 'largest contentful paint'],
  ['total-blocking-time', 'total blocking time'],
  ['cumulative-layout-shift', 'cumulative layout shift'],
  ['speed-index', 'speed index'],
  ['interactive', 'time to interactive'],
  ['total-byte-weight', 'bytes transferred'],
];

const server = await serve(pageDir, 0);
const url = `http://127.0.0.1:${server.port}/`;
const flags = ['--headless=new', '--no-first-run', '--disable-background-networking', '--disable-component-update'];
if (process.getuid?.() === 0) flags.push('--no-sandbox');
const reports = [];
try {
  for (let i = 0; i < runs; i++) {
    // A fresh browser each run: nothing cached, no offline copy.
    const chrome = await chromeLauncher.launch({ chromePath: chromiumPath(), chromeFlags: flags });
    try {
      const result = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error',
                                             onlyCategories: CATEGORIES });
      reports.push(result.lhr);
      if (keep) {
        mkdirSync(keep, { recursive: true });
        writeFileSync(path.join(keep, `lighthouse-${i + 1}.json`), JSON.stringify(result.lhr, null, 1));
        writeFileSync(path.join(keep, `trace-${i + 1}.json`), JSON.stringify(result.artifacts.Trace));
      }
      const s = CATEGORIES.map((c) => `${c} ${Math.round(result.lhr.categories[c].score * 100)}`).join(', ');
      console.log(`run ${i + 1}: ${s}`);
    } finally {
      await chrome.kill();
    }
  }
} finally {
  await server.close();
}

// The median run by performance score stands for the set.
reports.sort((a, b) => a.categories.performance.score - b.categories.performance.score);
const lhr = reports[Math.floor(reports.length / 2)];
const score = (c) => Math.round(lhr.categories[c].score * 100);
for (const c of CATEGORIES) {
  for (const ref of lhr.categories[c].auditRefs) {
    const a = lhr.audits[ref.id];
    if (ref.weight > 0 && a.score !== null && a.score < 1) {
      console.log(`  ${c}: ${a.id} ${a.score} ${a.displayValue || ''} -- ${a.title}`);
    }
  }
}
const lines = [
  '<!-- lighthouse: written by bench/lighthouse/lighthouse.mjs -->',
  `Lighthouse ${lhr.lighthouseVersion}, mobile preset (simulated slow 4G and a 4× slower processor), ` +
    `against \`./dev web serve\` on this machine, ${lhr.fetchTime.slice(0, 10)}; the median of ${reports.length} ` +
    'runs by performance score, each in a fresh browser.',
  '',
  '| performance | accessibility | best practices | SEO |',
  '|---:|---:|---:|---:|',
  `| ${score('performance')} | ${score('accessibility')} | ${score('best-practices')} | ${score('seo')} |`,
  '',
  '| metric | value |',
  '|---|---:|',
  ...METRICS.map(([id, name]) => `| ${name} | ${lhr.audits[id].displayValue} |`),
  '<!-- /lighthouse -->',
];
const summary = CATEGORIES.map((c) => `${c} ${score(c)}`).join(', ');
const metrics = METRICS.slice(0, 6).map(([id, name]) => `${name} ${lhr.audits[id].displayValue}`).join(', ');
if (write) {
  const text = readFileSync(doc, 'utf8');
  const block = /<!-- lighthouse:[\s\S]*?<!-- \/lighthouse -->/;
  writeFileSync(doc, block.test(text) ? text.replace(block, lines.join('\n'))
    : `${text.trimEnd()}\n\n## Lighthouse\n\n${lines.join('\n')}\n`);
  console.log(`lighthouse: ${summary}; ${metrics}; written into ${path.relative(root, doc)}`);
} else {
  console.log(`lighthouse: ${summary}; ${metrics}`);
}
