// finish_page.mjs -- the last step of the web build: the app manifest, the
// icons and the service worker with the build's file list and version.
//
//   node web/finish_page.mjs OUT_DIR
import { createHash } from 'node:crypto';
import { promises as fs } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const out = process.argv[2];
if (!out) {
  console.error('usage: node web/finish_page.mjs OUT_DIR');
  process.exit(2);
}

const ICONS = [
  { src: 'icon-192.png', sizes: '192x192', type: 'image/png', purpose: 'any' },
  { src: 'icon-512.png', sizes: '512x512', type: 'image/png', purpose: 'any' },
  { src: 'icon-maskable-512.png', sizes: '512x512', type: 'image/png', purpose: 'maskable' },
];
for (const icon of ICONS) await fs.copyFile(path.join(here, 'icons', icon.src), path.join(out, icon.src));

const manifest = {
  name: 'Wobblix',
  short_name: 'Wobblix',
  description: 'A point-and-click escape game',
  start_url: './',
  scope: './',
  display: 'fullscreen',
  orientation: 'landscape',
  background_color: '#000000',
  theme_color: '#000000',
  icons: ICONS,
};
await fs.writeFile(path.join(out, 'manifest.webmanifest'), JSON.stringify(manifest, null, 2) + '\n');

const files = (await fs.readdir(out)).filter((f) => f !== 'service-worker.js').sort();
const hash = createHash('sha256');
for (const f of files) {
  hash.update(f);
  hash.update(await fs.readFile(path.join(out, f)));
}
const version = hash.digest('hex').slice(0, 16);
const worker = (await fs.readFile(path.join(here, 'service-worker.js'), 'utf8'))
  .replace('__WOBBLIX_VERSION__', version)
  .replace('__WOBBLIX_FILES__', JSON.stringify(['./', ...files]));
await fs.writeFile(path.join(out, 'service-worker.js'), worker);
console.log(`finish_page: ${files.length} files, version ${version}`);
