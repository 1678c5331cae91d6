// The player's own message file: a damaged one is reported with its lines as
// pelorin-sim --check reports it, and the default messages play on; one that
// loads is played, kept for the next visit (also when dropped on the page),
// and "Default messages" goes back.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launch, openGame, serve, SITE, NATIVE_SIM, menuItem } from './support.mjs';

// A quote left open on line 3 swallows the rest of the file.
const DAMAGED = '0,1/1,12/31,0:00,23:59:59,"HELLO"\r\n\r\n0,1/1,12/31,0:00,23:59:59,"OPEN\r\n'
  + '9,,,,,\r\n';
// UTF-8, a message of every day, a character the ticker cannot draw.
const OWN = '0,1/1,12/31,0:00:00,23:59:59,"ﾐﾅｻﾝ ｺﾝﾆﾁﾊ é"\n9,,,,,\n';

function nativeCheck(name, text) {
  const folder = mkdtempSync(join(tmpdir(), 'pelorin-check-'));
  const file = join(folder, name);
  writeFileSync(file, text);
  let out = '';
  try {
    out = execFileSync(NATIVE_SIM, ['--check', file], { encoding: 'utf8' });
  } catch (failed) {
    out = failed.stdout;
  }
  return { file, report: out.split(`${folder}/`).join('') };
}

async function reportShown(page) {
  await page.waitForSelector('#dialog:not([hidden]) pre.report');
  return page.$eval('#dialog pre.report', (pre) => pre.textContent);
}

async function tickerAfterAScroll(page) {
  return page.evaluate(() => {
    window.pelorinTest.scroll(1);
    return window.pelorinTest.state().ticker;
  });
}

test('own message files', { skip: !existsSync(NATIVE_SIM) && `no native runner at ${NATIVE_SIM}` },
  async () => {
    const site = await serve(SITE);
    const browser = await launch();
    try {
      const page = await openGame(browser, site.url, { query: 'paused' });
      const damaged = nativeCheck('broken.mes', DAMAGED);
      assert.match(damaged.report, /broken\.mes:3: record 2: the quote opened here is never closed/);
      await (await page.$('#pick-messages')).uploadFile(damaged.file);
      const shown = await reportShown(page);
      assert.equal(shown.split('/uploads/').join(''), damaged.report);
      assert.match(await page.$eval('#dialog', (d) => d.textContent), /The default messages play on/);
      await page.click('#dialog .close');
      // The default file goes on: its first line comes up, and nothing is kept.
      assert.match(await tickerAfterAScroll(page), /\S/);
      assert.equal(await page.evaluate(() => localStorage.getItem('pelorin.messages')), null);

      const own = nativeCheck('mine.mes', OWN);
      await (await page.$('#pick-messages')).uploadFile(own.file);
      // It loads, with a problem reported all the same, and it plays.
      assert.equal((await reportShown(page)).split('/uploads/').join(''), own.report);
      await page.click('#dialog .close');
      assert.match(await tickerAfterAScroll(page), /ﾐﾅｻﾝ ｺﾝﾆﾁﾊ/);

      await page.reload();
      await page.waitForFunction(() => window.pelorinTest?.ready === true);
      assert.match(await tickerAfterAScroll(page), /ﾐﾅｻﾝ ｺﾝﾆﾁﾊ/, 'kept for the next visit');

      await menuItem(page, 'Default messages');
      await page.waitForSelector('#messages');
      const back = await tickerAfterAScroll(page);
      assert.doesNotMatch(back, /ﾐﾅｻﾝ/);
      await page.reload();
      await page.waitForFunction(() => window.pelorinTest?.ready === true);
      assert.doesNotMatch(await tickerAfterAScroll(page), /ﾐﾅｻﾝ/);

      // A file dropped on the page is taken as one picked.
      await page.evaluate((text) => {
        const data = new DataTransfer();
        data.items.add(new File([text], 'dropped.mes'));
        document.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true }));
      }, OWN.replace('ﾐﾅｻﾝ', 'ｵﾁﾀ'));
      await page.waitForSelector('#dialog:not([hidden]) pre.report');
      await page.click('#dialog .close');
      assert.match(await tickerAfterAScroll(page), /ｵﾁﾀ ｺﾝﾆﾁﾊ/);
    } finally {
      await browser.close();
      await site.close();
    }
  });
