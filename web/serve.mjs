// serve.mjs -- serves a built page folder on 127.0.0.1 only, as a static
// host should (docs/publishing.md): a file's compressed copy (NAME.br,
// NAME.gz) with its Content-Encoding when the browser takes it, a year's
// cache for the files whose names carry a hash of their bytes, and a
// revalidation at every start for the rest (index.html, the service worker).
//
//   node web/serve.mjs DIR [PORT]     (PORT 0 or absent: 8080)
//
// Also imported by the browser tests, which start and stop it at will.
import { createReadStream, promises as fs } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.css': 'text/css; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
  '.ttf': 'font/ttf',
  '.ttc': 'font/collection',
  '.otf': 'font/otf',
};
// index.1a2b3c4d5e6f.wasm: web/finish_page.mjs names a file so when its
// name changes with every change of its bytes.
const HASHED = /\.[0-9a-f]{12}\.[a-z0-9]+$/;
export const LONG_CACHE = 'public, max-age=31536000, immutable';

// The encodings the request accepts, best first, of those the folder has.
function encodings(req) {
  const accepted = String(req.headers['accept-encoding'] || '').split(',').map((e) => e.trim().split(';'));
  const takes = (name) => accepted.some(([n, ...params]) => n === name && !params.some((p) => /^q=0(\.0*)?$/.test(p.trim())));
  return [['br', '.br'], ['gzip', '.gz']].filter(([name]) => takes(name));
}

// Resolves to { server, port, close() } once listening.
export function serve(dir, port = 0) {
  const root = path.resolve(dir);
  const server = createServer(async (req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    let rel = decodeURIComponent(url.pathname);
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.resolve(root, '.' + rel);
    // Nothing outside the folder, whatever the request says.
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    try {
      const st = await fs.stat(file);
      if (!st.isFile()) throw new Error('not a file');
      let sent = file;
      let size = st.size;
      let encoding = null;
      for (const [name, suffix] of encodings(req)) {
        const packed = await fs.stat(file + suffix).catch(() => null);
        if (packed && packed.isFile()) {
          sent = file + suffix;
          size = packed.size;
          encoding = name;
          break;
        }
      }
      const headers = {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Content-Length': size,
        // A hashed name never changes its bytes; any other file is asked
        // again, so a new build is seen on the next start.
        'Cache-Control': HASHED.test(file) ? LONG_CACHE : 'no-cache',
        'Vary': 'Accept-Encoding',
        'X-Content-Type-Options': 'nosniff',
      };
      if (encoding) headers['Content-Encoding'] = encoding;
      res.writeHead(200, headers);
      if (req.method === 'HEAD') res.end();
      else createReadStream(sent).pipe(res);
    } catch {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      const sockets = new Set();
      server.on('connection', (s) => {
        sockets.add(s);
        s.on('close', () => sockets.delete(s));
      });
      resolve({
        server,
        port: server.address().port,
        close: () =>
          new Promise((done) => {
            for (const s of sockets) s.destroy();
            server.close(() => done());
          }),
      });
    });
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const dir = process.argv[2];
  const port = Number(process.argv[3] || 8080);
  if (!dir || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error('usage: node web/serve.mjs DIR [PORT]');
    process.exit(2);
  }
  serve(dir, port).then(
    ({ port: p }) => console.log(`serving ${dir} at http://127.0.0.1:${p}/ (Ctrl-C stops)`),
    (e) => {
      console.error(`serve: ${e.message}`);
      process.exit(1);
    },
  );
}
