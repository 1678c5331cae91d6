// A hidden tab runs neither timer, and coming back brings no burst of ticks:
// the game goes on from where it stood.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openGame, serve, SITE } from './support.mjs';

const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function setHidden(page, hidden) {
  // Headless Chromium keeps a tab visible: the page is told as a browser
  // tells it when the player switches tabs.
  return page.evaluate((state) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => state });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden ? 'hidden' : 'visible');
}

const counts = (page) => page.evaluate(() => ({
  ticks: window.pelorinTest.state().ticks, scrolls: window.pelorinTest.counts.timer2Ticks,
}));

test('a hidden tab stands still and comes back without a burst', async () => {
  const site = await serve(SITE);
  const browser = await launch();
  try {
    const page = await openGame(browser, site.url);
    await wait(1000);
    await setHidden(page, true);
    const hidden = await counts(page);
    assert.ok(hidden.ticks >= 5, `Timer1 ran before (${hidden.ticks} ticks)`);
    await wait(3000);
    assert.deepEqual(await counts(page), hidden, 'nothing ran while hidden');
    await setHidden(page, false);
    await wait(250);
    const back = await counts(page);
    // A quarter of a second is two or three periods of Timer1; the three
    // seconds hidden would be thirty more.
    assert.ok(back.ticks - hidden.ticks <= 4, `${back.ticks - hidden.ticks} ticks after coming back`);
    assert.ok(back.scrolls - hidden.scrolls <= 1, `${back.scrolls - hidden.scrolls} ticker steps`);
    await wait(1000);
    const later = await counts(page);
    assert.ok(later.ticks > back.ticks, 'the game goes on');
  } finally {
    await browser.close();
    await site.close();
  }
});
