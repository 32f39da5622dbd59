// Reading and writing radios through the page over a stand-in for Web
// Serial (fake-serial.js) that answers the radio's protocol.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { dialogAnswer, launch, openPage, root, runCli, shownRows, startServer, tempDir } from './harness.mjs';

const fake = readFileSync(join(root, 'tests/web/fake-serial.js'), 'utf8');
const init = ({ source, config }) => {
  // eslint-disable-next-line no-new-func
  new Function('config', `${source}\ninstallFakeSerial(config);`)(config);
};
const dir = tempDir();
const blank = join(dir, 'blank.dat');
const small = join(dir, 'small.dat');
let server;
let browser;

before(async () => {
  runCli('new', '-o', blank);
  runCli('import', blank, join(root, 'tests/fuzz/corpus/channellist/small.csv'), '-o', small);
  server = await startServer();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.stop();
});

const imageOf = (file) => Array.from(runCli('unpack', file, '-o', '-'));
const withRadios = (ports) => ({ init, initArg: { source: fake, config: { ports } } });
const cliRows = (file) => runCli('show', file, '--lang', 'en').toString('utf8').trimEnd().split('\n').slice(2);

describe('radios over Web Serial', () => {
  test('a read brings the radio\'s channels into the table, at 9600 8N1', async () => {
    const { page, context, errors } = await openPage(browser, server.url, withRadios([{ memory: imageOf(small) }]));
    await page.click('#read-radio');
    await dialogAnswer(page, 'ok'); // Read data from radio. Do you wish to continue?
    await page.waitForSelector('dialog[open]:not(#clone) >> text=Reading completed!', { timeout: 20000 });
    await dialogAnswer(page, 'ok');
    assert.deepEqual(await shownRows(page), cliRows(small));
    const port = await page.evaluate(() => {
      const p = window.fakeSerial.ports[0];
      return { options: p.options, opened: p.opened, closed: p.closed };
    });
    assert.deepEqual(port.options, { baudRate: 9600, dataBits: 8, stopBits: 1, parity: 'none', flowControl: 'none' });
    assert.deepEqual([port.opened, port.closed], [1, 1]);
    // A fresh read is no change to save, and one step to undo.
    assert.equal(await page.locator('#undo').isDisabled(), false);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('a write puts the image into the radio: blocks 0-236 and the band block', async () => {
    const { page, context, errors } = await openPage(browser, server.url, withRadios([{ memory: imageOf(blank) }]));
    await page.setInputFiles('#open-file', small);
    await page.click('#write-radio');
    await dialogAnswer(page, 'ok');
    await page.waitForSelector('dialog[open] >> text=Writing completed', { timeout: 20000 });
    await dialogAnswer(page, 'ok');
    const memory = await page.evaluate(() => Array.from(window.fakeSerial.ports[0].radio.memory));
    const written = imageOf(small);
    assert.deepEqual(memory.slice(0, 237 * 16), written.slice(0, 237 * 16));
    assert.deepEqual(memory.slice(0xff0), written.slice(0xff0));
    assert.equal(await page.evaluate(() => window.fakeSerial.ports[0].radio.completedWrites), 1);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('a silent radio: Retry starts again, Cancel ends with "E" and a closed port; a wrong model is refused', async () => {
    const { page, context, errors } = await openPage(
      browser,
      server.url,
      withRadios([{ silent: true }, { memory: imageOf(blank), ident: [1, 2, 3, 4, 5, 6, 7, 8] }]),
    );
    await page.click('#read-radio');
    await dialogAnswer(page, 'ok');
    const question = page.locator('dialog[open]:has(button[data-answer="retry"])');
    await question.waitFor({ timeout: 5000 });
    assert.match(await question.textContent(), /Check Connection\. Retry or Cancel\?/);
    assert.match(await question.textContent(), /handshake/);
    await dialogAnswer(page, 'retry');
    await question.waitFor({ timeout: 5000 });
    await dialogAnswer(page, 'cancel');
    await page.waitForFunction(() => window.fakeSerial.ports[0].closed === 1);
    const heard = await page.evaluate(() => window.fakeSerial.ports[0].radio.heard);
    assert.equal(heard.filter((b) => b === 0x02).length, 2); // two handshakes
    assert.equal(heard[heard.length - 1], 0x45); // and "E" last
    assert.equal(await page.locator('dialog[open]').count(), 0);
    // The second port answers with another radio's ident.
    await page.click('#read-radio');
    await dialogAnswer(page, 'ok');
    await page.waitForSelector('dialog[open] >> text=Model type is wrong.', { timeout: 5000 });
    await dialogAnswer(page, 'ok');
    assert.deepEqual(await shownRows(page), []);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('three radios at once, one of them silent: each its own result and a summary', async () => {
    const radios = [{ memory: imageOf(blank) }, { memory: imageOf(blank) }, { silent: true }];
    const { page, context, errors } = await openPage(browser, server.url, withRadios(radios));
    await page.setInputFiles('#open-file', small);
    await page.click('#write-radios');
    for (let i = 0; i < 3; ++i) await page.click('#add-port');
    await page.waitForFunction(() => document.querySelectorAll('#fleet-ports li').length === 3);
    await dialogAnswer(page, 'ok');
    await dialogAnswer(page, 'ok'); // Write data to radio. Do you wish to continue?
    await page.waitForSelector('#fleet .fleet-row[data-radio="3"] progress');
    await page.waitForSelector('#fleet-summary[open]', { timeout: 20000 });
    const summary = await page.textContent('#fleet-summary .message');
    assert.match(summary, /^2 of 3 radios written\./);
    assert.match(summary, /Radio 1: Writing completed!/);
    assert.match(summary, /Radio 2: Writing completed!/);
    assert.match(summary, /Radio 3: no reply to the handshake/);
    await dialogAnswer(page, 'ok');
    const state = await page.evaluate(() =>
      window.fakeSerial.ports.map((p) => ({ memory: Array.from(p.radio.memory), closed: p.closed, writes: p.radio.completedWrites })),
    );
    const written = imageOf(small);
    for (const radio of state.slice(0, 2)) {
      assert.deepEqual(radio.memory.slice(0, 237 * 16), written.slice(0, 237 * 16));
      assert.equal(radio.writes, 1);
    }
    assert.deepEqual(state.map((r) => r.closed), [1, 1, 1]);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('without Web Serial the radio buttons say so and files still open', async () => {
    const { page, context, errors } = await openPage(browser, server.url, {
      init,
      initArg: { source: fake, config: { noSerial: true } },
    });
    assert.equal(await page.isVisible('#serial-note'), true);
    await page.click('#read-radio');
    await page.waitForSelector('dialog[open] >> text=Web Serial');
    await dialogAnswer(page, 'ok');
    await page.setInputFiles('#open-file', small);
    await page.waitForFunction(() => document.querySelector('#channels tr[data-channel="1"] td:nth-child(2)').textContent !== '');
    assert.deepEqual(errors, []);
    await context.close();
  });
});
