// The page's benchmarks, side by side in one run, in Debian's Chromium:
//   - the weight of a first visit: every file the browser fetched, gzipped;
//   - the first scene: median of cold loads from 127.0.0.1, after navigation
//     start, against a blank page with a canvas loaded the same way;
//   - idle CPU of all the browser's processes over a minute: the game against
//     a page that replays the game's own trace of changed rectangles at the
//     same times, and against a blank page with a canvas, all three at once.
//
//   node bench/web/measure.mjs [SITE] [--loads N] [--seconds S] [--json FILE]
// (tests/web/npm_ci.sh installs puppeteer-core first.)
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launch, serve, SITE as DEFAULT_SITE } from '../../tests/web/support.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? args[at + 1] : fallback;
};
const site = args[0] && !args[0].startsWith('--') ? args[0] : DEFAULT_SITE;
const loads = Number(option('--loads', 10));
const seconds = Number(option('--seconds', 60));
const jsonFile = option('--json', '');
const ZOOM = 2;
const QUERY = '?test&seed=7&clock=2026-03-12%2014:05:00';

// The peers, served beside the site.
const blankPage = `<!DOCTYPE html><html><head><meta charset="utf-8"><title>blank</title>
<script type="module" src="blank.mjs"></script></head>
<body style="margin:0;background:#1f3a24"><canvas id="c" width="${152 * ZOOM}" height="${166 * ZOOM}"
style="position:absolute;left:32px;top:32px;width:${152 * ZOOM}px;height:${166 * ZOOM}px"></canvas></body></html>`;
const blankScript = `const c = document.getElementById('c').getContext('2d');
c.fillStyle = '#008000'; c.fillRect(0, 0, ${152 * ZOOM}, ${166 * ZOOM});
performance.mark('pelorin-first-scene');`;
const replayPage = `<!DOCTYPE html><html><head><meta charset="utf-8"><title>replay</title>
<script type="module" src="replay.mjs"></script></head>
<body style="margin:0;background:#1f3a24"><canvas id="c" width="${152 * ZOOM}" height="${166 * ZOOM}"
style="position:absolute;left:32px;top:32px;width:${152 * ZOOM}px;height:${166 * ZOOM}px"></canvas></body></html>`;
// Each rectangle of the trace is drawn as the game draws it: its pixels put
// into a 1x buffer, and the buffer's rectangle drawn scaled onto the canvas,
// at the time the game drew it.
const replayScript = `const trace = await (await fetch('trace.json')).json();
const zoom = ${ZOOM};
const canvas = document.getElementById('c').getContext('2d', { alpha: false });
const buffer = document.createElement('canvas'); buffer.width = 152; buffer.height = 166;
const context = buffer.getContext('2d'); const image = context.createImageData(152, 166);
let shade = 0;
const start = performance.now();
let at = 0;
function next() {
  const now = performance.now() - start;
  while (at < trace.length && trace[at][0] <= now) {
    const [, x, y, w, h] = trace[at++];
    shade = (shade + 37) & 255;
    for (let row = y; row < y + h; ++row) for (let col = x; col < x + w; ++col) {
      const o = (row * 152 + col) * 4; image.data[o] = shade; image.data[o + 1] = col; image.data[o + 2] = row; image.data[o + 3] = 255;
    }
    context.putImageData(image, 0, 0, x, y, w, h);
    canvas.imageSmoothingEnabled = false;
    canvas.drawImage(buffer, x, y, w, h, x * zoom, y * zoom, w * zoom, h * zoom);
  }
  if (at < trace.length) setTimeout(next, Math.max(0, trace[at][0] - (performance.now() - start)));
}
next();
performance.mark('pelorin-first-scene');`;

const extra = {
  '/blank.html': blankPage, '/blank.mjs': blankScript,
  '/replay.html': replayPage, '/replay.mjs': replayScript, '/trace.json': '[]',
};

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

// Every file a first visit fetched (the page's and the service worker's
// requests), each as a static host would send it gzipped.
async function pageWeight(server) {
  const browser = await launch();
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const before = server.requests.length;
  await page.goto(server.url);
  await page.waitForFunction(() => performance.getEntriesByName('pelorin-first-scene').length > 0);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const fetched = [...new Set(server.requests.slice(before)
    .map((path) => (path.endsWith('/') ? `${path}index.html` : path)))];
  await browser.close();
  const files = fetched.map((path) => {
    const bytes = readFileSync(join(site, path));
    return { file: path.slice(1), bytes: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
  });
  const listed = readdirSync(site).filter((name) => !files.some((f) => f.file === name));
  return { files, total: files.reduce((sum, f) => sum + f.gzip, 0), notFetched: listed };
}

// Cold loads: a new browser context each, so nothing is cached and no service
// worker answers.
async function firstScenes(server, path, count) {
  const browser = await launch();
  const times = [];
  try {
    for (let i = 0; i < count; ++i) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ width: 800, height: 700, deviceScaleFactor: 1 });
      await page.goto(`${server.url}${path}`);
      await page.waitForFunction(() => performance.getEntriesByName('pelorin-first-scene').length > 0,
        { timeout: 20000 });
      times.push(await page.evaluate(() => {
        const mark = (name) => performance.getEntriesByName(name)[0]?.startTime;
        return { scene: mark('pelorin-first-scene'), frame: mark('pelorin-first-frame') ?? mark('pelorin-first-scene') };
      }));
      await context.close();
    }
  } finally {
    await browser.close();
  }
  return times;
}

// CPU time of a process and all its descendants, in seconds: every thread's
// time on a CPU in nanoseconds (schedstat), as the 10 ms ticks of stat are too
// coarse for a page that idles at a few per cent.
function treeCpu(root) {
  const parents = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      parents.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {
      // gone meanwhile
    }
  }
  let total = 0;
  for (const pid of parents.keys()) {
    let p = pid;
    while (p > 1 && p !== root) p = parents.get(p) ?? 0;
    if (p !== root) continue;
    try {
      for (const task of readdirSync(`/proc/${pid}/task`)) {
        total += Number(readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]) / 1e9;
      }
    } catch {
      // gone meanwhile
    }
  }
  return total;
}

async function idleBrowser(server, path, prepare) {
  const browser = await launch();
  const page = await browser.newPage();
  await page.setViewport({ width: 800, height: 700, deviceScaleFactor: 1 });
  await page.goto(`${server.url}${path}`);
  await page.waitForFunction(() => performance.getEntriesByName('pelorin-first-scene').length > 0,
    { timeout: 20000 });
  if (prepare) await prepare(page);
  return { browser, page, pid: browser.process().pid };
}

async function idleCpu(server) {
  // The game's own trace first: what it drew over the same time.
  const recorder = await idleBrowser(server, QUERY, (page) => page.evaluate((z) => {
    window.pelorinTest.zoom(z);
    window.pelorinTest.startTrace();
  }, ZOOM));
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const trace = await recorder.page.evaluate(() => window.pelorinTest.takeTrace());
  await recorder.browser.close();
  extra['/trace.json'] = JSON.stringify(trace);

  const runs = {
    pelorin: await idleBrowser(server, QUERY, (page) => page.evaluate((z) => window.pelorinTest.zoom(z), ZOOM)),
    replay: await idleBrowser(server, 'replay.html'),
    blank: await idleBrowser(server, 'blank.html'),
  };
  // Settled: the start-up's work is not idle.
  await new Promise((resolve) => setTimeout(resolve, 2000));
  const start = Object.fromEntries(Object.entries(runs).map(([k, r]) => [k, treeCpu(r.pid)]));
  const began = performance.now();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const wall = (performance.now() - began) / 1000;
  const result = {};
  for (const [name, run] of Object.entries(runs)) {
    result[name] = (100 * (treeCpu(run.pid) - start[name])) / wall;
    await run.browser.close();
  }
  return { percent: result, traceRects: trace.length, seconds: wall };
}

const server = await serve(site, extra);
try {
  const weight = await pageWeight(server);
  const pelorin = await firstScenes(server, '', loads);
  const blank = await firstScenes(server, 'blank.html', loads);
  const cpu = await idleCpu(server);
  const report = {
    weight,
    firstScene: {
      pelorin, blank,
      medianPelorin: median(pelorin.map((t) => t.scene)),
      medianPelorinFrame: median(pelorin.map((t) => t.frame)),
      medianBlank: median(blank.map((t) => t.scene)),
    },
    cpu,
  };
  console.log('Page weight of a first visit (gzip -9):');
  for (const f of weight.files) console.log(`  ${f.file.padEnd(22)} ${String(f.bytes).padStart(8)} B  ${String(f.gzip).padStart(7)} B gzipped`);
  console.log(`  all ${weight.files.length} files: ${(weight.total / 1024).toFixed(1)} KiB gzipped (at most 300 KB: ${weight.total <= 300000 ? 'yes' : 'NO'})`);
  const fs = report.firstScene;
  console.log(`First scene after navigation start, ${loads} cold loads (ms):`);
  const times = (list, key) => list.map((t) => t[key].toFixed(0)).join(' ');
  console.log(`  pelorin, the scene (the first Timer1 tick): median ${fs.medianPelorin.toFixed(1)} (${times(pelorin, 'scene')}); at most 150: ${fs.medianPelorin <= 150 ? 'yes' : 'NO'}`);
  console.log(`  pelorin, the window before it (background and line): median ${fs.medianPelorinFrame.toFixed(1)} (${times(pelorin, 'frame')})`);
  console.log(`  blank page with a canvas: median ${fs.medianBlank.toFixed(1)} (${times(blank, 'scene')})`);
  console.log(`  after the blank page: the window ${(fs.medianPelorinFrame - fs.medianBlank).toFixed(1)} ms, the scene ${(fs.medianPelorin - fs.medianBlank).toFixed(1)} ms (at most 50)`);
  const p = cpu.percent;
  console.log(`Idle CPU of all browser processes over ${cpu.seconds.toFixed(0)} s at ${ZOOM}x, % of one core (${cpu.traceRects} rectangles in the trace):`);
  console.log(`  pelorin ${p.pelorin.toFixed(2)}  replay of its trace ${p.replay.toFixed(2)}  blank canvas ${p.blank.toFixed(2)}`);
  console.log(`  pelorin / replay ${(p.pelorin / p.replay).toFixed(2)} (at most 1.25: ${p.pelorin <= 1.25 * p.replay ? 'yes' : 'NO'}), pelorin / blank ${(p.pelorin / p.blank).toFixed(2)}`);
  if (jsonFile) writeFileSync(jsonFile, `${JSON.stringify(report, null, 2)}\n`);
} finally {
  await server.close();
}
