// A browser that keeps nothing for the page (a private window, IndexedDB
// blocked): the page says so when it opens, plays on, and says at a landing
// that the catch could not be kept.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { launch, serve, SITE, landFish } from './support.mjs';

test('storage refused: said at the start and at a landing, and the game plays', async () => {
  const site = await serve(SITE);
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', {
        get() { throw new DOMException('The user denied permission to access the database.', 'SecurityError'); },
      });
    });
    await page.goto(`${site.url}?test&paused&seed=7&clock=2026-03-12%2014:05:00`);
    await page.waitForFunction(() => window.pelorinTest?.ready === true);
    assert.match(await page.$eval('#storage', (n) => n.textContent),
      /cannot be kept in this browser \(this browser gives the page no IndexedDB\)/);
    assert.equal(await page.evaluate(() => window.pelorinTest.playing()), true);
    await landFish(page, 13);
    await page.waitForSelector('#not-kept');
    assert.match(await page.$eval('#not-kept', (n) => n.textContent), /This catch could not be kept/);
  } finally {
    await browser.close();
    await site.close();
  }
});
