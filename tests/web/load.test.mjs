// The page's first moments: it arrives with the blank image's table and the
// buttons' captions, which show while the core's module is still on its way, takes no input until
// the core is ready, and is then the table the core draws.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { launch, runCli, startServer, tempDir } from './harness.mjs';
import { join } from 'node:path';

let server;
let browser;
const blank = join(tempDir(), 'blank.dat');
before(async () => {
  runCli('new', '-o', blank);
  server = await startServer();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.stop();
});

const tableTexts = (page) =>
  page.$$eval('#channels tr', (trs) => trs.map((tr) => Array.from(tr.cells, (c) => c.textContent).join('\t')));
// The captions the page arrives with, and the language chosen.
const faceTexts = (page) =>
  page.$$eval('[data-caption], #language', (elements) => elements.map((e) => `${e.id} ${e.value ?? ''} ${e.textContent}`));

describe('the first load', () => {
  // The module held back until the test lets it go; `mime` is how it is
  // served (a host that does not call it application/wasm must work too).
  for (const { lang, storage, mime } of [
    { lang: 'en', storage: 'en', mime: 'application/wasm' },
    { lang: 'zh', storage: null, mime: 'application/wasm' },
    { lang: 'en', storage: 'en', mime: 'application/octet-stream' },
  ]) {
    test(`shows the blank table and the captions (${lang}, module served as ${mime}) before the core is ready, then the core's`, async () => {
      const context = await browser.newContext({ serviceWorkers: 'block' });
      if (storage) await context.addInitScript((s) => localStorage.setItem('qx70.language', s), storage);
      let release;
      const held = new Promise((r) => (release = r));
      await context.route('**/qx70core.wasm', async (route) => {
        const response = await route.fetch();
        await held;
        await route.fulfill({ response, headers: { ...response.headers(), 'content-type': mime } });
      });
      const page = await context.newPage();
      const errors = [];
      page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
      page.on('pageerror', (e) => errors.push(String(e)));
      await page.goto(server.url, { waitUntil: 'domcontentloaded' });
      await page.waitForSelector('body[data-shown="true"]');
      const early = await tableTexts(page);
      const face = await faceTexts(page);
      assert.equal(early.length, 200);
      assert.equal(await page.getAttribute('body', 'data-ready'), null);
      // No input yet: a click and keys on a cell change nothing and are not
      // taken as the start of an edit later.
      assert.equal(await page.$eval('main', (m) => m.inert), true);
      await page.mouse.click(...(await page.$eval('#channels tr[data-channel="1"] td[data-column="1"]', (td) => {
        const r = td.getBoundingClientRect();
        return [r.x + 4, r.y + 4];
      })));
      await page.keyboard.type('146');
      release();
      await page.waitForSelector('body[data-ready="true"]');
      assert.equal(await page.$eval('main', (m) => m.inert), false);
      assert.deepEqual(await tableTexts(page), early);
      assert.deepEqual(await faceTexts(page), face);
      const cli = runCli('show', blank, '--lang', lang).toString('utf8').trimEnd().split('\n').slice(1);
      assert.deepEqual(early[0], cli[0]);
      assert.equal(await page.locator('#channels input').count(), 0);
      assert.deepEqual(errors, []);
      await context.close();
    });
  }
});
