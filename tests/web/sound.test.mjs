// A browser that allows no sound before a first click: the page says that the
// bite sound waits for one, and after a click a bite sounds. Headless Chromium
// lets every page sound at once, whatever its autoplay policy, so the page
// gets an audio context that stays suspended until a press has been made, as
// a desktop browser's does.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { launch, serve, SITE, sceneClick } from './support.mjs';

test('the bite sound waits for a first click, and plays after it', async () => {
  const site = await serve(SITE);
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => {
      let pressed = false;
      document.addEventListener('pointerdown', () => { pressed = true; }, true);
      const Real = window.AudioContext;
      window.AudioContext = class extends Real {
        constructor(...options) {
          super(...options);
          this.allowed = false;
          super.suspend();
        }
        get state() { return this.allowed ? super.state : 'suspended'; }
        resume() {
          if (!pressed) return Promise.reject(new DOMException('not allowed', 'NotAllowedError'));
          this.allowed = true;
          return super.resume();
        }
      };
    });
    await page.goto(`${site.url}?test&paused&seed=7`);
    await page.waitForFunction(() => window.pelorinTest?.ready === true);
    await page.waitForSelector('#sound-waiting');
    assert.match(await page.$eval('#sound-waiting', (n) => n.textContent), /waits for your first click/);
    // A click where it changes nothing: a single one on the tackle box.
    await sceneClick(page, 10, 100);
    await page.waitForSelector('#sound-waiting', { hidden: true });
    await page.evaluate(() => {
      window.pelorinTest.draws([0, 0]);
      window.pelorinTest.tick(2);
    });
    await page.waitForFunction(() => window.pelorinTest.counts.played === 1);
    assert.equal(await page.evaluate(() => window.pelorinTest.counts.sounds), 1);
  } finally {
    await browser.close();
    await site.close();
  }
});
