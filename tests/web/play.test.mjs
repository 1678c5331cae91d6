// A scripted fight lands a fish on the page: the catch log view lists it in
// Japanese, it is still there after a reload, the download is the bytes the
// native program writes after the same moves, and an import adds a desktop
// log's catches after it, asking first; the album counts them all.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  launch, openGame, serve, SITE, NATIVE_SIM, SOURCE, landFish, menuItem, sceneClick, sceneDoubleClick, state,
} from './support.mjs';

const CLOCK = '2026-03-12 14:05:00';
const COELACANTH = 13;

function nativeLog(moves) {
  const work = mkdtempSync(join(tmpdir(), 'pelorin-play-'));
  writeFileSync(join(work, 'qelpin.mes'), readFileSync(join(SOURCE, 'data/qelpin.mes')));
  writeFileSync(join(work, 'play.sim'), [`clock ${CLOCK}`, 'seed 7', ...moves, ''].join('\n'));
  execFileSync(NATIVE_SIM, ['--folder', work, join(work, 'play.sim')]);
  return readFileSync(join(work, 'qelpin.dat'));
}

async function openView(page) {
  await sceneDoubleClick(page, 10, 100);
  await page.waitForSelector('#list1:not([hidden])');
  return page.$$eval('#list1 .item', (items) => items.map((item) => item.textContent));
}

async function closeView(page) {
  await sceneClick(page, 80, 136);
  await page.waitForSelector('#list1', { hidden: true });
}

async function download(page, folder) {
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  await menuItem(page, 'Download catch log');
  for (let i = 0; i < 100 && !existsSync(join(folder, 'qelpin.dat')); ++i) {
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return readFileSync(join(folder, 'qelpin.dat'));
}

test('a landed fish is kept, listed in Japanese, downloaded as the desktop writes it', {
  skip: !existsSync(NATIVE_SIM) && `no native runner at ${NATIVE_SIM}`,
}, async () => {
  const site = await serve(SITE);
  const browser = await launch();
  try {
    const query = `paused&seed=7&clock=${CLOCK}`;
    let page = await openGame(browser, site.url, { query });
    const moves = await landFish(page, COELACANTH);
    assert.equal((await state(page)).fish, COELACANTH);
    await page.waitForFunction(() => window.pelorinTest.syncing() === 0);

    assert.deepEqual(await openView(page), ['03/12 14:05 シーラカンス']);
    const face = await page.$eval('#list1 .item', (item) => getComputedStyle(item).fontFamily);
    assert.match(face, /^"Noto Sans CJK JP", "Hiragino Kaku Gothic ProN"/);
    assert.ok(await page.evaluate(() => document.fonts.check('12px "Noto Sans CJK JP"', 'シーラカンス')));
    await closeView(page);

    // The tab closed at once and opened again: the catch was stored.
    await page.close();
    page = await openGame(browser, site.url, { query });
    assert.deepEqual(await openView(page), ['03/12 14:05 シーラカンス']);

    const folder = mkdtempSync(join(tmpdir(), 'pelorin-download-'));
    const downloaded = await download(page, folder);
    const desktop = nativeLog(moves);
    assert.deepEqual([...downloaded], [...desktop]);
    assert.equal(downloaded.subarray(-2).toString('latin1'), '\r\n');

    // A desktop's log, one line in code page 932 and one edited in UTF-8.
    const other = join(folder, 'desktop.dat');
    writeFileSync(other, Buffer.concat([
      Buffer.from(' 3 01/04 15:07 ', 'latin1'),
      Buffer.from([0x82, 0xbd, 0x82, 0xa2, 0x82, 0xe2, 0x82, 0xab, 0x82, 0xad, 0x82, 0xf1]),
      Buffer.from('\r\n 7 01/05 09:00 クリオネ\n', 'utf8'),
    ]));
    await page.evaluate(() => { window.pelorinTest.confirmImport = true; });
    await (await page.$('#pick-log')).uploadFile(other);
    await page.waitForSelector('#import');
    assert.match(await page.$eval('#import', (n) => n.textContent), /^2 catches added/);
    await closeView(page);
    assert.deepEqual(await openView(page),
      ['03/12 14:05 シーラカンス', '01/04 15:07 たいやきくん', '01/05 09:00 クリオネ']);
    await closeView(page);

    await menuItem(page, 'Album...');
    await page.waitForSelector('#dialog:not([hidden]) .album');
    assert.equal(await page.$eval('.album-summary', (p) => p.textContent),
      '3 of 16 kinds found, 3 catches in all');
    const cards = await page.$$eval('.card', (all) => all.map((c) => ({
      caught: c.dataset.caught === 'true', lines: c.querySelector('.lines').textContent,
    })));
    assert.equal(cards[13].lines, 'caught once\nfirst  03/12 14:05\nlast   03/12 14:05');
    assert.equal(cards[0].lines, '？？？');
    assert.deepEqual(cards.map((c, i) => (c.caught ? i : -1)).filter((i) => i >= 0), [3, 7, 13]);
    for (const f of readdirSync(folder)) assert.ok(f === 'qelpin.dat' || f === 'desktop.dat', f);
  } finally {
    await browser.close();
    await site.close();
  }
});
