// finish_page.mjs -- the last step of the web build: the page a static host
// serves, made from what the linker wrote.
//
//   node web/finish_page.mjs --linked DIR --out DIR [--wasm NAME]
//        --languages REPORT --tables LOCALIZATION --brotli BROTLI
//        [--fetched CUT_FONT=PATH_IN_GAME ...] [--after CUT_FONT=PATH_IN_GAME ...]
//
// The game's script, module and data, the fonts fetched on demand, and the
// ones every start fetches once its first frame is drawn (--after), get
// names carrying a hash of their bytes, so a host may let browsers keep
// them for a year; index.html and the service worker keep their names and
// are asked for again at every start. The page learns the hashed names, the
// sizes (for its loading bar), the fetched fonts, the languages that need
// them and its loading text in every language from one object written into
// index.html. Every file that shrinks is also written compressed ahead,
// NAME.gz and NAME.br, for web/serve.mjs or any host to send as they are.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { promises as fs } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));

function parseArgs(argv) {
  const a = { fetched: [], after: [], wasm: 'index.wasm' };
  for (let i = 0; i < argv.length; i += 2) {
    const key = argv[i].replace(/^--/, '');
    if (key === 'fetched' || key === 'after') a[key].push(argv[i + 1]);
    else a[key] = argv[i + 1];
  }
  for (const need of ['linked', 'out', 'languages', 'tables', 'brotli']) {
    if (!a[need]) {
      console.error(`finish_page: --${need} is missing`);
      process.exit(2);
    }
  }
  return a;
}
const args = parseArgs(process.argv.slice(2));

const hashOf = (bytes) => createHash('sha256').update(bytes).digest('hex').slice(0, 12);
function hashedName(name, bytes) {
  const ext = path.extname(name);
  return `${path.basename(name, ext)}.${hashOf(bytes)}${ext}`;
}

// A fresh folder each time: no file of an older build is left to be served.
await fs.rm(args.out, { recursive: true, force: true });
await fs.mkdir(args.out, { recursive: true });
const written = [];
async function write(name, bytes) {
  await fs.writeFile(path.join(args.out, name), bytes);
  written.push(name);
}

// ---------------------------------------------------------------- the game's files
const game = {};
for (const [role, file] of [['js', 'index.js'], ['wasm', args.wasm], ['data', 'index.data']]) {
  const bytes = await fs.readFile(path.join(args.linked, file));
  const name = hashedName(role === 'wasm' ? 'index.wasm' : file, bytes);
  await write(name, bytes);
  game[role] = { url: name, bytes: bytes.length };
}
async function fontFiles(pairs) {
  const list = [];
  for (const pair of pairs) {
    const at = pair.indexOf('=');
    const cut = pair.slice(0, at);
    const bytes = await fs.readFile(cut);
    const name = hashedName(path.basename(cut), bytes);
    await write(name, bytes);
    list.push({ url: name, path: pair.slice(at + 1), bytes: bytes.length });
  }
  return list;
}
const fonts = await fontFiles(args.fetched);
const afterFonts = await fontFiles(args.after);

// ---------------------------------------------------------------- index.html
const tables = JSON.parse(await fs.readFile(args.tables, 'utf8'));
const loading = tables.texts.WEB_LOADING || {};
const page = {
  js: game.js,
  wasm: game.wasm,
  data: game.data,
  fonts,
  afterFonts,
  fontLanguages: JSON.parse(await fs.readFile(args.languages, 'utf8')).languages,
  loading,
};
let html = await fs.readFile(path.join(args.linked, 'index.html'), 'utf8');
// The page's own loader starts the script once its files are in.
const scriptTag = /<script[^>]*src="index\.js"[^>]*><\/script>/;
if (!scriptTag.test(html)) throw new Error('finish_page: the linked index.html does not load index.js');
html = html.replace(scriptTag, '');
if (!html.includes('__WOBBLIX_PAGE__')) throw new Error('finish_page: the page has no __WOBBLIX_PAGE__ place');
// As a script's literal: "</" never closes the script element early.
html = html.replace('__WOBBLIX_PAGE__', JSON.stringify(page).replace(/<\//g, '<\\/'));
await write('index.html', html);

// ---------------------------------------------------------------- manifest, icons, robots
const ICONS = [
  { src: 'icon-192.png', sizes: '192x192', type: 'image/png', purpose: 'any' },
  { src: 'icon-512.png', sizes: '512x512', type: 'image/png', purpose: 'any' },
  { src: 'icon-maskable-512.png', sizes: '512x512', type: 'image/png', purpose: 'maskable' },
];
for (const icon of ICONS) await write(icon.src, await fs.readFile(path.join(here, 'icons', icon.src)));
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
await write('manifest.webmanifest', JSON.stringify(manifest, null, 2) + '\n');
await write('robots.txt', 'User-agent: *\nAllow: /\n');

// ---------------------------------------------------------------- the service worker
// It keeps every file a start needs (the fonts fetched after the first
// frame too: every start draws with them); the fonts of some languages it
// keeps once a language has needed them.
const kept = written.filter((f) => !fonts.some((font) => font.url === f) && f !== 'robots.txt').sort();
const version = createHash('sha256');
for (const f of kept) {
  version.update(f);
  version.update(await fs.readFile(path.join(args.out, f)));
}
const worker = (await fs.readFile(path.join(here, 'service-worker.js'), 'utf8'))
  .replace('__WOBBLIX_VERSION__', version.digest('hex').slice(0, 16))
  .replace('__WOBBLIX_FILES__', JSON.stringify(['./', ...kept]))
  .replace('__WOBBLIX_FONTS__', JSON.stringify(fonts.map((f) => f.url)));
await write('service-worker.js', worker);

// ---------------------------------------------------------------- compressed copies
const COMPRESSED = /\.(html|js|wasm|data|ttf|ttc|otf|webmanifest|json|svg|txt)$/;
let plain = 0;
let gz = 0;
let br = 0;
for (const f of [...written]) {
  if (!COMPRESSED.test(f)) continue;
  const file = path.join(args.out, f);
  const bytes = await fs.readFile(file);
  const g = gzipSync(bytes, { level: 9 });
  execFileSync(args.brotli, ['-q', '11', '-f', '-o', `${file}.br`, file]);
  const b = (await fs.stat(`${file}.br`)).size;
  if (g.length >= bytes.length) {
    await fs.rm(`${file}.br`);
    continue;
  }
  await fs.writeFile(`${file}.gz`, g);
  if (b >= g.length) await fs.rm(`${file}.br`);
  plain += bytes.length;
  gz += g.length;
  br += Math.min(b, g.length);
}
const kb = (n) => `${(n / 1024).toFixed(0)} KiB`;
console.log(`finish_page: ${written.length} files; compressed ones ${kb(plain)}, gzip ${kb(gz)}, brotli ${kb(br)}`);
