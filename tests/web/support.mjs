// What the page's tests and benchmarks share: a static server for the site on
// 127.0.0.1, and Debian's Chromium, started headless with a profile of its own
// and driven by puppeteer-core, which downloads no browser.
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import puppeteer from 'puppeteer-core';

export const CHROMIUM = process.env.PELORIN_CHROMIUM || '/usr/bin/chromium';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.mjs': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.wav': 'audio/wav',
  '.webmanifest': 'application/manifest+json',
};

// Serves `root` as any static host would; `extra` maps a path to a page of
// the caller's own (a benchmark's peer). Answers { url, close, requests }.
export function serve(root, extra = {}) {
  const requests = [];
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    requests.push(path);
    if (extra[path] !== undefined) {
      const body = extra[path];
      response.writeHead(200, { 'content-type': TYPES[extname(path)] || 'text/html; charset=utf-8',
        'cache-control': 'no-store' });
      response.end(body);
      return;
    }
    const file = normalize(join(root, path.endsWith('/') ? `${path}index.html` : path));
    if (!file.startsWith(normalize(root))) {
      response.writeHead(403).end();
      return;
    }
    try {
      if (!statSync(file).isFile()) throw new Error('not a file');
      response.writeHead(200, { 'content-type': TYPES[extname(file)] || 'application/octet-stream',
        'cache-control': 'no-cache' });
      response.end(readFileSync(file));
    } catch {
      response.writeHead(404).end('not found');
    }
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      resolve({ url: `http://127.0.0.1:${port}/`, requests,
        close: () => new Promise((done) => server.close(done)) });
    });
  });
}

// Debian's Chromium, headless, with nothing of its own reaching out.
export async function launch({ args = [] } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'pelorin-chromium-'));
  const flags = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--force-color-profile=srgb',
    '--disable-component-update', '--disable-sync', '--disable-default-apps',
    '--no-default-browser-check', ...args];
  if (process.getuid?.() === 0) flags.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args: flags,
    ignoreDefaultArgs: ['--enable-automation'], userDataDir: profile });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A page at the site, opened with the test hooks, once the game plays.
export async function openGame(browser, url, { query = '', viewport, scale = 1 } = {}) {
  const page = await browser.newPage();
  await page.setViewport(viewport || { width: 800, height: 700, deviceScaleFactor: scale });
  await page.goto(`${url}?test${query ? `&${query}` : ''}`);
  await page.waitForFunction(() => window.pelorinTest?.ready === true, { timeout: 20000 });
  return page;
}

// Where the build and the native programs are, as the test's environment says
// (tests/web/CMakeLists.txt sets them).
export const SOURCE = process.env.PELORIN_SOURCE_DIR || new URL('../..', import.meta.url).pathname;
export const SITE = process.env.PELORIN_SITE || join(SOURCE, 'build-web/site');
export const NATIVE_SIM = process.env.PELORIN_NATIVE_SIM || join(SOURCE, 'build-ci/pelorin-sim');

// Opens the page's menu with a right click on the scene and picks an item.
export async function menuItem(page, label) {
  const box = await page.$eval('#stage', (stage) => {
    const r = stage.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 3 };
  });
  await page.mouse.click(box.x, box.y, { button: 'right' });
  await page.waitForSelector('#menu:not([hidden])');
  const entries = await page.$$('#menu button');
  for (const entry of entries) {
    if ((await entry.evaluate((e) => e.textContent)) === label) {
      await entry.click();
      return;
    }
  }
  throw new Error(`no menu item "${label}"`);
}

// The point of the page, in CSS pixels, of scene pixel (x, y)'s middle.
export async function scenePoint(page, x, y) {
  return page.evaluate((sx, sy) => {
    const stage = document.getElementById('stage').getBoundingClientRect();
    const s = stage.width / 152;
    return { x: stage.left + (sx + 0.5) * s, y: stage.top + (sy + 0.5) * s };
  }, x, y);
}

export async function sceneClick(page, x, y, options = {}) {
  const at = await scenePoint(page, x, y);
  await page.mouse.click(at.x, at.y, options);
}

// Two presses as quick as a player's double-click (the browser's own
// clickCount: 2 sends the second press as no pointer event).
export async function sceneDoubleClick(page, x, y) {
  await sceneClick(page, x, y);
  await sceneClick(page, x, y);
}

export const state = (page) => page.evaluate(() => window.pelorinTest.state());

// The landing fight of tests/support/LandingFight.h, on a page opened
// ?paused: a bite at once, the hook with the draw that picks `fish`, a good
// pull a level, then the ticks up to the Caught step, which writes the catch.
// The clicks take turns between two places apart, so that none is the second
// of a double-click. Answers the runner's script of the same moves.
export async function landFish(page, fish) {
  const script = ['draws 0 0', 'tick 2', `draws ${(fish + 0.5) / 16}`, 'click 100 40'];
  await page.evaluate(() => {
    window.pelorinTest.draws([0, 0]);
    window.pelorinTest.tick(2);
  });
  await page.evaluate((d) => window.pelorinTest.draws([d]), (fish + 0.5) / 16);
  await sceneClick(page, 100, 40);
  for (let pull = 0; (await state(page)).fight !== 0; ++pull) {
    if (pull > 4) throw new Error(`no landing: ${JSON.stringify(await state(page))}`);
    const walk = (pull === 0 ? 4.5 : 8.5) / 9;
    await page.evaluate((d) => {
      window.pelorinTest.draws([d]);
      window.pelorinTest.tick(1);
    }, walk);
    const x = pull % 2 === 0 ? 120 : 100;
    await sceneClick(page, x, 40);
    script.push(`draws ${walk}`, 'tick', `click ${x} 40`);
  }
  for (let i = 0; i < 40; ++i) {
    const now = await page.evaluate(() => {
      window.pelorinTest.tick(1);
      return window.pelorinTest.state();
    });
    script.push('tick');
    if (now.shown === 'Caught') return script;
  }
  throw new Error('the fish was landed but never caught');
}
