// Two tabs never play at once: the second says that the first plays and
// offers to take over; taking over stops the first, which says so.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { launch, serve, SITE } from './support.mjs';

async function open(browser, url) {
  const page = await browser.newPage();
  await page.goto(`${url}?test`);
  await page.waitForFunction(() => window.pelorinTest?.ready === true);
  return page;
}

const playing = (page) => page.evaluate(() => window.pelorinTest.playing());
const noticeText = (page) => page.$eval('#other-tab', (n) => n.textContent).catch(() => '');
const ticks = (page) => page.evaluate(() => window.pelorinTest.state().ticks);

test('one tab plays, the other says so and can take over', async () => {
  const site = await serve(SITE);
  const browser = await launch();
  try {
    const first = await open(browser, site.url);
    assert.equal(await playing(first), true);
    const second = await open(browser, site.url);
    assert.equal(await playing(second), false);
    assert.match(await noticeText(second), /already playing in another tab/);
    assert.equal(await noticeText(first), '');

    await second.click('#other-tab button');
    await second.waitForFunction(() => window.pelorinTest.playing());
    await first.waitForSelector('#other-tab');
    assert.match(await noticeText(first), /playing in another tab now/);
    assert.equal(await playing(first), false);
    // The first one's game stands still from then on.
    const before = await ticks(first);
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.equal(await ticks(first), before);
    assert.ok((await ticks(second)) > 0);
  } finally {
    await browser.close();
    await site.close();
  }
});
