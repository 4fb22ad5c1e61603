// What the browser tests share: the built site served on a free loopback
// port, Debian's Chromium driven by playwright-core (installed into
// build-web/node by scripts/install-web-deps), the native tools to compare
// with, and a page opened with the viewer.
import { createServer } from 'node:http';
import { createReadStream, existsSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

export const ROOT = resolve(fileURLToPath(import.meta.url), '../../../..');
export const SITE = resolve(process.env.TK3D_SITE_DIR ?? join(ROOT, 'build-web', 'site'));
export const BUILD = resolve(process.env.TK3D_BUILD_DIR ?? join(ROOT, 'build'));
export const CLI = join(BUILD, 'src', 'cli', 'tk3d-cli');
export const GEN = join(BUILD, 'tools', 'tk3d-gen');
export const DEMO = join(ROOT, 'examples', 'demo.tkl');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.css': 'text/css', '.json': 'application/json', '.wasm': 'application/wasm', '.svg': 'image/svg+xml',
  '.png': 'image/png', '.ttf': 'font/ttf', '.data': 'application/octet-stream',
};

// Serves a folder read-only on 127.0.0.1; resolves to { url, close() }.
export function serve(dir) {
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    let file = normalize(join(dir, path));
    if (file !== dir && !file.startsWith(dir + sep)) {
      res.writeHead(403).end();
      return;
    }
    if (existsSync(file) && statSync(file).isDirectory()) file = join(file, 'index.html');
    if (!existsSync(file)) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream' });
    createReadStream(file).pipe(res);
  });
  return new Promise((done) =>
    server.listen(0, '127.0.0.1', () =>
      done({ url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() })));
}

// Software WebGL, and none of the background traffic that a closed network
// refuses.
const FLAGS = [
  '--headless', '--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--disable-quic',
  '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

export async function launch() {
  const require = createRequire(join(ROOT, 'build-web', 'node', 'package.json'));
  const { chromium } = require('playwright-core');
  return chromium.launch({ executablePath: process.env.TK3D_CHROMIUM ?? '/usr/bin/chromium', args: FLAGS });
}

// A fresh page of the viewer at `query` (e.g. '?size=400x300'), with one
// CSS pixel per device pixel so that pictures compare with the native ones.
export async function openViewer(browser, siteUrl, query = '', options = {}) {
  const context = await browser.newContext({ deviceScaleFactor: 1, viewport: { width: 1000, height: 800 }, ...options });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(String(e)));
  await page.goto(siteUrl + query);
  await page.waitForFunction(() => window.tk3d !== undefined);
  page.problems = problems;
  return page;
}

export const stateOf = (page) => page.evaluate(() => document.documentElement.dataset.state);

export async function waitForState(page, state, timeout = 60000) {
  await page.waitForFunction((s) => document.documentElement.dataset.state === s, state, { timeout });
}

// Waits until a full (not coarse) frame shows everything the page has sent.
export async function waitForSettled(page, timeout = 30000) {
  await page.waitForFunction(
    () => window.tk3d.frameSeq >= window.tk3d.sentSeq && window.tk3d.lastFrame && !window.tk3d.lastFrame.coarse,
    null,
    { timeout },
  );
}
