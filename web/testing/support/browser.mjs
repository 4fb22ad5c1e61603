// What the browser tests share: the built site served on a free loopback
// port, Debian's Chromium driven by playwright-core (installed into
// build-web/node by scripts/install-web-deps), the native tools to compare
// with, and a page opened with the viewer.
import { createServer } from 'node:http';
import { execFileSync } from 'node:child_process';
import { createReadStream, existsSync, mkdtempSync, readFileSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { after, before } from 'node:test';
import { createRequire } from 'node:module';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

export const ROOT = resolve(fileURLToPath(import.meta.url), '../../../..');
export const SITE = resolve(process.env.TK3D_SITE_DIR ?? join(ROOT, 'build-web', 'site'));
export const BUILD = resolve(process.env.TK3D_BUILD_DIR ?? join(ROOT, 'build'));
export const CLI = join(BUILD, 'src', 'cli', 'tk3d-cli');
export const GEN = join(BUILD, 'tools', 'tk3d-gen');
export const DEMO = join(ROOT, 'examples', 'demo.tkl');

// A folder for a test's files, removed with the machine's temporary files.
export const scratch = () => mkdtempSync(join(tmpdir(), 'tk3d-web-'));

// The native picture of a layout: `tk3d-cli render FILE` with `args`.
export function nativePicture(file, args) {
  const out = join(scratch(), 'native.png');
  execFileSync(CLI, ['render', file, '-o', out, ...args]);
  return readFileSync(out);
}

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.css': 'text/css', '.json': 'application/json', '.wasm': 'application/wasm', '.svg': 'image/svg+xml',
  '.png': 'image/png', '.ttf': 'font/ttf', '.data': 'application/octet-stream',
};

// Serves a folder read-only on 127.0.0.1, plus `extra` files by address
// ({'/x.tkl': '/tmp/x.tkl'}); resolves to { url, close() }.
export function serve(dir, extra = {}) {
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    let file = extra[path] ?? normalize(join(dir, path));
    if (!extra[path] && file !== dir && !file.startsWith(dir + sep)) {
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

// The site served and a browser, for the tests of one file: before() and
// after() are registered here; the returned object fills when they run.
export function useBrowser(extraFiles = {}) {
  const env = {};
  before(async () => {
    env.server = await serve(SITE, extraFiles);
    env.url = env.server.url;
    env.browser = await launch();
  });
  after(async () => {
    await env.browser?.close();
    env.server?.close();
  });
  return env;
}

// A fresh page of the viewer at `query` (e.g. '?size=400x300'), with one
// CSS pixel per device pixel so that pictures compare with the native ones.
export async function openViewer(env, query = '', options = {}) {
  const context = await env.browser.newContext({ deviceScaleFactor: 1, viewport: { width: 1000, height: 800 }, ...options });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(String(e)));
  await page.goto(env.url + query);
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

// How far the page's picture may differ from the native one. The page draws
// with Chromium's SwiftShader, the native picture comes from Mesa's
// llvmpipe; they rasterise the edges of faces, lines and glyphs a little
// differently. Measured on the demo at 480x360 in four views (overview,
// turned, shaded with ties and cross, 1:40): 1 to 2 % of the pixels differ
// at all, but only 0.15 to 0.3 % by more than 8 in a channel, the same
// share up to 96: whole edge pixels, not shades. So a pixel counts as
// different beyond CHANNEL_TOLERANCE, and MAX_SHARE allows about twice the
// worst measured share. A view turned by 15 degrees differs in about 20 %,
// one of three layers hidden in about 1.3 %.
export const CHANNEL_TOLERANCE = 32;
export const MAX_SHARE = 0.005;

// The view as the Save PNG button downloads it: the worker draws a full
// frame and takes it at once.
export async function savedPicture(page) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save-png')]);
  return readFileSync(await download.path());
}

// How far what the screen shows of the view differs from `picture`. The
// compositor shows a worker's frame a little after the worker drew it, so
// this looks again until they agree or `timeout` ms have passed.
export async function shownDifference(page, picture, timeout = 10000) {
  const end = Date.now() + timeout;
  for (;;) {
    const diff = await pictureDifference(page, await page.locator('#view').screenshot(), picture, CHANNEL_TOLERANCE);
    if (diff.share <= MAX_SHARE || Date.now() > end) return diff;
    await page.waitForTimeout(200);
  }
}

// Compares two PNGs pixel by pixel in the browser, which decodes them.
// Returns the share of pixels where a channel differs by more than
// `channelTolerance`, and the sizes.
export async function pictureDifference(page, pngA, pngB, channelTolerance) {
  return page.evaluate(
    async ([a, b, tolerance]) => {
      const pixels = async (base64) => {
        const blob = await (await fetch('data:image/png;base64,' + base64)).blob();
        const bitmap = await createImageBitmap(blob);
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const context = canvas.getContext('2d');
        context.drawImage(bitmap, 0, 0);
        return context.getImageData(0, 0, bitmap.width, bitmap.height);
      };
      const [x, y] = await Promise.all([pixels(a), pixels(b)]);
      if (x.width !== y.width || x.height !== y.height)
        return { sizeA: [x.width, x.height], sizeB: [y.width, y.height], share: 1 };
      let differing = 0;
      for (let i = 0; i < x.data.length; i += 4) {
        for (let c = 0; c < 3; c++) {
          if (Math.abs(x.data[i + c] - y.data[i + c]) > tolerance) {
            differing++;
            break;
          }
        }
      }
      return { sizeA: [x.width, x.height], sizeB: [y.width, y.height], share: differing / ((x.width * x.height)) };
    },
    [Buffer.from(pngA).toString('base64'), Buffer.from(pngB).toString('base64'), channelTolerance],
  );
}
