// The browser benchmark: opens S, M, L and A in the page in headless
// Chromium and reports the page's timings and wasm heap beside the native
// `tk3d-bench --measure` of the same files in the same run, the coarse
// frames while the view is dragged, and the longest task on the page's main
// thread during the load. Run by hand, never by CI:
//
//   node bench/web/run.mjs [--only S,M,L,A] [--cache DIR] [--json]
//
// Needs the native build (build/, or TK3D_BUILD_DIR) and the site
// (build-web/site, or TK3D_SITE_DIR; `scripts/web --build-only`). Layouts
// are the native benchmark's (generated into the cache folder when missing,
// the same bytes for the same sizes).
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { BUILD, GEN, ROOT, SITE, launch, serve, waitForState } from '../../web/testing/support/browser.mjs';

const SIZES = {
  S: { pieces: 500 },
  M: { pieces: 5000 },
  L: { pieces: 50000 },
  A: { pieces: 5000, articles: 20000 },
};
const WIDTH = 1600, HEIGHT = 1200;  // the native benchmark's frame size
const DRAG_STEPS = 30;

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i > 0 && process.argv[i + 1] ? process.argv[i + 1] : fallback;
}
const only = option('--only', 'S,M,L,A').split(',');
const cache = option('--cache', join(ROOT, 'bench', 'cache'));
const json = process.argv.includes('--json');

function layoutFile(name) {
  const { pieces, articles } = SIZES[name];
  const file = join(cache, `${name}-${pieces}${articles ? '-' + articles : ''}.tkl`);
  if (!existsSync(file)) {
    mkdirSync(cache, { recursive: true });
    const args = ['random', '--pieces', String(pieces), '-o', file];
    if (articles) args.push('--articles', String(articles));
    execFileSync(GEN, args);
  }
  return file;
}

// `tk3d-bench --measure FILE 3`: its numbers in the order it prints them.
function native(file) {
  const line = execFileSync(join(BUILD, 'bench', 'tk3d-bench'), ['--measure', file, '3'], { encoding: 'utf8' });
  const v = line.trim().split(/\s+/).map(Number);
  return { readMs: v[1] * 1e3, loadMs: v[2] * 1e3, compileMs: v[3] * 1e3, uploadMs: v[4] * 1e3, peakRss: v[10], coarseMs: v[16] * 1e3 };
}

// Before the page's own script: the longest main-thread task and every
// frame message of the worker.
function observe() {
  window.bench = { longestTask: 0, frames: [] };
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) window.bench.longestTask = Math.max(window.bench.longestTask, entry.duration);
  }).observe({ type: 'longtask' });
  const Base = window.Worker;
  window.Worker = class extends Base {
    constructor(...args) {
      super(...args);
      this.addEventListener('message', (e) => {
        if (e.data?.type === 'frame') window.bench.frames.push({ ...e.data, at: performance.now() });
      });
    }
  };
}

const median = (values) => {
  if (!values.length) return NaN;
  const s = [...values].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
};

async function inPage(browser, url, file) {
  const context = await browser.newContext({ deviceScaleFactor: 1, viewport: { width: WIDTH, height: HEIGHT + 120 } });
  const page = await context.newPage();
  await page.addInitScript(observe);
  await page.goto(`${url}?size=${WIDTH}x${HEIGHT}&rot=330,0,30&lang=en`);
  await page.waitForFunction(() => window.tk3d !== undefined);
  // Only the load counts, not the page's own start.
  await page.evaluate(() => (window.bench.longestTask = 0));
  const started = Date.now();
  await page.setInputFiles('#open', file);
  await waitForState(page, 'ready', 30 * 60 * 1000);
  const wallMs = Date.now() - started;
  const loaded = await page.evaluate(() => ({ timings: window.tk3d.timings, heapBytes: window.tk3d.heapBytes, longestTask: window.bench.longestTask }));

  // A slow drag across the view: the frames drawn meanwhile are coarse.
  await page.evaluate(() => (window.bench.frames = []));
  const box = await page.locator('#view').boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  for (let i = 1; i <= DRAG_STEPS; i++) {
    await page.mouse.move(box.x + box.width / 2 + i * 8, box.y + box.height / 2 + i * 2);
    await page.waitForTimeout(30);
  }
  await page.mouse.up();
  await page.waitForTimeout(500);
  const frames = await page.evaluate(() => window.bench.frames);
  const coarse = frames.filter((f) => f.coarse);
  const gaps = coarse.slice(1).map((f, i) => f.at - coarse[i].at);
  await context.close();
  return { wallMs, ...loaded, coarseFrames: coarse.length, coarseMs: median(coarse.map((f) => f.ms)), coarseGapMs: median(gaps) };
}

const server = await serve(SITE);
const browser = await launch();
const results = [];
try {
  for (const name of only) {
    if (!SIZES[name]) throw new Error(`unknown layout ${name}`);
    const file = layoutFile(name);
    const n = native(file);
    const p = await inPage(browser, server.url, file);
    results.push({ name, file, native: n, page: p });
    if (!json) console.error(`${name} done`);
  }
} finally {
  await browser.close();
  server.close();
}

if (json) {
  console.log(JSON.stringify(results, null, 2));
} else {
  const f = (v, d = 0) => (Number.isFinite(v) ? v.toFixed(d) : '-');
  console.log('layout | native load+compile ms | page read/load/compile/upload/first frame ms | page/native | page heap MB | native peak RSS MB | coarse frame ms: page (worker\'s median; gap between frames) / native | longest main-thread task ms');
  for (const { name, native: n, page: p } of results) {
    const t = p.timings ?? {};
    const nativeMs = n.loadMs + n.compileMs, pageMs = t.loadMs + t.compileMs;
    console.log([
      name, f(nativeMs), [t.readMs, t.loadMs, t.compileMs, t.uploadMs, t.firstFrameMs].map((v) => f(v)).join('/'),
      f(pageMs / nativeMs, 2) + 'x', f(p.heapBytes / 2 ** 20), f(n.peakRss / 2 ** 20),
      `${f(p.coarseMs, 1)}; ${f(p.coarseGapMs, 1)} (${p.coarseFrames} frames) / ${f(n.coarseMs, 1)}`, f(p.longestTask),
    ].join(' | '));
  }
}
