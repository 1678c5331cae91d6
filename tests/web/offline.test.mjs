// After one visit the service worker has every file of the site: with the
// network gone and the server closed, a reload shows the scene.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { launch, serve, SITE } from './support.mjs';

test('an offline reload through the service worker shows the scene', async () => {
  const site = await serve(SITE);
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.goto(site.url);
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller) {
        await new Promise((resolve) => {
          navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true });
        });
      }
    });
    const requested = site.requests.length;
    await site.close();
    await page.setOfflineMode(true);
    await page.reload();
    await page.waitForFunction(() => performance.getEntriesByName('pelorin-first-scene').length > 0,
      { timeout: 20000 });
    assert.equal(site.requests.length, requested, 'nothing reached the server');
    assert.equal(await page.$eval('#caption', (c) => c.textContent), 'Pelorin');
    // The sky of the scene, not the window's green: the idle scene is drawn.
    const sky = await page.evaluate(() => {
      const canvas = document.getElementById('scene');
      const z = canvas.width / 152;
      const [r, g, b] = canvas.getContext('2d').getImageData(60 * z, 10 * z, 1, 1).data;
      return [r, g, b];
    });
    assert.notDeepEqual(sky, [0, 128, 0]);
    assert.ok(sky[2] > 200, `the sky is blue, not ${sky}`);
  } finally {
    await browser.close();
  }
});
