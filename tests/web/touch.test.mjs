// On a phone's screen: a tap is a click and hooks a fish, a double tap on the
// tackle box opens the catch log view, a long press opens the menu and is no
// click.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { launch, serve, SITE, scenePoint, state } from './support.mjs';

test('a tap hooks a fish, a double tap opens the view, a long press the menu', async () => {
  const site = await serve(SITE);
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await page.goto(`${site.url}?test&paused&seed=7`);
    await page.waitForFunction(() => window.pelorinTest?.ready === true);
    // The largest zoom, 4x of the phone's device pixels, fits its width.
    assert.equal(await page.$eval('#scene', (c) => c.width), 152 * 4);

    await page.evaluate(() => {
      window.pelorinTest.draws([0, 0]);
      window.pelorinTest.tick(2);
    });
    assert.equal((await state(page)).caption, '★★ きたっ！ ★★');
    assert.equal(await page.title(), '★★ きたっ！ ★★');
    await page.evaluate(() => window.pelorinTest.draws([0.84375]));
    const scene = await scenePoint(page, 100, 40);
    await page.touchscreen.tap(scene.x, scene.y);
    const hooked = await state(page);
    assert.equal(hooked.fight, 1, 'hooked at reel level 1');
    assert.equal(hooked.fish, 13);

    const box = await scenePoint(page, 10, 100);
    await page.touchscreen.tap(box.x, box.y);
    await page.touchscreen.tap(box.x, box.y);
    await page.waitForSelector('#list1:not([hidden])');

    // Above the list, where a click would be a pull.
    const above = await scenePoint(page, 100, 3);
    await page.touchscreen.touchStart(above.x, above.y);
    await new Promise((resolve) => setTimeout(resolve, 700));
    await page.touchscreen.touchEnd();
    await page.waitForSelector('#menu:not([hidden])');
    assert.equal((await state(page)).fight, 1, 'the long press was no click');
  } finally {
    await browser.close();
    await site.close();
  }
});
