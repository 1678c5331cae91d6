// Pictures of the page to look at: the view at 1x and 3x, the album, the
// menu, a bite at 2x; and docs/web.png for the README.
//   node tests/web/screenshots.mjs [FOLDER]     (default build-web/screenshots)
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { launch, menuItem, openGame, serve, SITE, SOURCE, sceneClick, sceneDoubleClick } from './support.mjs';

const folder = process.argv[2] || join(SOURCE, 'build-web/screenshots');
// (a folder of the caller's own: the pictures' names are plain)
mkdirSync(folder, { recursive: true });
const cp932 = (hex) => Buffer.from(hex.replace(/ /g, ''), 'hex');
const log = Buffer.concat([
  Buffer.from(' 13 03/12 14:05 ', 'latin1'), cp932('8356 815b 8389 834a 8393 8358'),
  Buffer.from('\r\n 3 03/14 08:12 ', 'latin1'), cp932('82bd 82a2 82e2 82ab 82ad 82f1'),
  Buffer.from('\r\n 7 04/02 17:40 ', 'latin1'), cp932('834e 838a 8349 836c'),
  Buffer.from('\r\n 12 05/01 21:03 ', 'latin1'), cp932('838f 8389 906c 8c60 2028 8e67 9770 8dcf 29'),
  Buffer.from('\r\n 13 06/20 06:55 ', 'latin1'), cp932('8356 815b 8389 834a 8393 8358'),
  Buffer.from('\r\n', 'latin1'),
]);

const site = await serve(SITE);
const browser = await launch();
// A game a while under way, or (bite) one that bites at its first step.
async function game(zoom, scale = 1, viewport = { width: 620, height: 640 }, bite = false) {
  const page = await openGame(browser, site.url, {
    query: 'paused&seed=7', viewport: { ...viewport, deviceScaleFactor: scale },
  });
  await page.evaluate(async (z, bytes, bites) => {
    window.pelorinTest.zoom(z);
    await window.pelorinTest.writeLog(bytes);
    if (bites) window.pelorinTest.draws([0, 0]);
    window.pelorinTest.tick(bites ? 2 : 60);
    window.pelorinTest.scroll(20);
  }, zoom, [...log], bite);
  return page;
}
try {
  for (const zoom of [1, 3]) {
    const page = await game(zoom);
    await sceneDoubleClick(page, 10, 100);
    await page.waitForSelector('#list1:not([hidden])');
    await sceneClick(page, 40, 40);
    await page.screenshot({ path: join(folder, `view-${zoom}x.png`) });
    await page.close();
  }
  let page = await game(2, 1, { width: 1280, height: 900 });
  await menuItem(page, 'Album...');
  await page.waitForSelector('#dialog:not([hidden]) .album');
  await page.screenshot({ path: join(folder, 'album.png') });
  await page.close();

  page = await game(2, 1, undefined, true);
  await page.screenshot({ path: join(folder, 'bite-2x.png') });
  const at = await page.$eval('#stage', (s) => s.getBoundingClientRect().toJSON());
  await page.mouse.click(at.left + at.width * 0.7, at.top + at.height * 0.3, { button: 'right' });
  await page.waitForSelector('#menu:not([hidden])');
  await page.screenshot({ path: join(folder, 'menu.png') });
  await page.close();

  // The README's picture, at 2x: a bite beside the catch log open with a
  // catch picked, put side by side by the browser itself.
  const shots = [];
  for (const bite of [true, false]) {
    page = await game(2, 1, { width: 340, height: 380 }, bite);
    if (!bite) {
      await sceneDoubleClick(page, 10, 100);
      await page.waitForSelector('#list1:not([hidden])');
      await sceneClick(page, 40, 30);
    }
    shots.push((await page.screenshot({ clip: { x: 0, y: 0, width: 340, height: 372 } })).toString('base64'));
    await page.close();
  }
  page = await browser.newPage();
  await page.setViewport({ width: 680, height: 372 });
  await page.setContent(`<body style="margin:0;display:flex">${shots.map((b) => `<img src="data:image/png;base64,${b}">`).join('')}</body>`);
  await page.evaluate(() => Promise.all([...document.images].map((i) => i.decode())));
  await page.screenshot({ path: join(SOURCE, 'docs/web.png') });
  await page.close();
  console.log(`pictures in ${folder}, and docs/web.png`);
} finally {
  await browser.close();
  await site.close();
}
