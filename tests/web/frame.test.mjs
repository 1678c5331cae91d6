// The scene and the line on the page are the pixels of the native program's
// frame after the same seed, clock, draws and ticks, every scene pixel one
// uniform block of zoom x zoom device pixels, at a devicePixelRatio of 1, 1.5
// and 2.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launch, openGame, serve, SITE, NATIVE_SIM, SOURCE } from './support.mjs';
import { readPng } from './png.mjs';

const CLOCK = '2026-03-12 14:05:00';
// A bite, then the fight's first pull: the line away from its resting place,
// the ticker under way.
const DRAWS = [0.1, 0.0, 0.5, 0.9, 0.3];
const TICKS = 43;
const SCROLLS = 7;

function nativeFrame() {
  const work = mkdtempSync(join(tmpdir(), 'pelorin-frame-'));
  const script = join(work, 'frame.sim');
  writeFileSync(script, [`clock ${CLOCK}`, 'seed 7', `draws ${DRAWS.join(' ')}`, `tick ${TICKS}`,
    `scroll ${SCROLLS}`, `frame ${join(work, 'frame.png')}`, ''].join('\n'));
  execFileSync('cp', [join(SOURCE, 'data/qelpin.mes'), work]);
  execFileSync(NATIVE_SIM, ['--folder', work, script]);
  return readPng(readFileSync(join(work, 'frame.png')));
}

async function pageFrame(browser, url, zoom, scale) {
  const page = await openGame(browser, url, { scale, query: `paused&seed=7&clock=${CLOCK}` });
  await page.evaluate((z, draws, ticks, scrolls) => {
    window.pelorinTest.zoom(z);
    window.pelorinTest.draws(draws);
    window.pelorinTest.tick(ticks);
    window.pelorinTest.scroll(scrolls);
  }, zoom, DRAWS, TICKS, SCROLLS);
  const box = await page.evaluate(() => {
    const r = document.getElementById('stage').getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  });
  // The whole view in device pixels, and the stage where it lies on them: a
  // clip of fractional CSS pixels would be rounded by the screenshot.
  const view = readPng(Buffer.from(await page.screenshot({ type: 'png' })));
  await page.close();
  const left = Math.round(box.x * scale);
  const top = Math.round(box.y * scale);
  return {
    width: Math.round(box.width * scale),
    height: Math.round(box.height * scale),
    pixel: (x, y) => view.pixel(left + x, top + y),
    edge: [view.pixel(left - 1, top + 10), view.pixel(left + Math.round(box.width * scale), top + 10)],
  };
}

test('the page shows the native frame, one uniform block per scene pixel', {
  skip: !existsSync(NATIVE_SIM) && `no native runner at ${NATIVE_SIM}`,
}, async () => {
  const expected = nativeFrame();
  assert.equal(expected.width, 152);
  const site = await serve(SITE);
  const browser = await launch();
  try {
    for (const [zoom, scale] of [[1, 1], [2, 1], [3, 1], [2, 2], [3, 2], [3, 1.5], [2, 1.5]]) {
      const shot = await pageFrame(browser, site.url, zoom, scale);
      assert.equal(shot.width, 152 * zoom, `width at ${zoom}x, ratio ${scale}`);
      assert.equal(shot.height, 166 * zoom, `height at ${zoom}x, ratio ${scale}`);
      let wrong = 0;
      let first = '';
      for (let y = 0; y < 166 * zoom; ++y) {
        for (let x = 0; x < 152 * zoom; ++x) {
          const want = expected.pixel(Math.floor(x / zoom), Math.floor(y / zoom));
          const got = shot.pixel(x, y);
          if (got !== want) {
            wrong += 1;
            if (!first) first = `(${x}, ${y}) is ${got.toString(16)}, the frame has ${want.toString(16)}`;
          }
        }
      }
      assert.equal(wrong, 0, `${wrong} device pixels differ at ${zoom}x, ratio ${scale}: ${first}`);
    }
  } finally {
    await browser.close();
    await site.close();
  }
});
