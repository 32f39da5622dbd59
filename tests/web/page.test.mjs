// The browser page as a user meets it: open files and see the desktop's rows,
// type into cells, undo, import and export channel lists, save, change the
// language; every file it gives is byte for byte what qx70-cli makes.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { basename, join } from 'node:path';
import {
  dialogAnswer,
  downloadOf,
  launch,
  openPage,
  root,
  rowTexts,
  runCli,
  shownRows,
  startServer,
  tempDir,
} from './harness.mjs';

const dir = tempDir();
const list = join(root, 'tests/fuzz/corpus/channellist/small.csv');
const blank = join(dir, 'blank.dat');
const small = join(dir, 'small.dat');
let server;
let browser;

before(async () => {
  runCli('new', '-o', blank);
  runCli('import', blank, list, '-o', small);
  server = await startServer();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.stop();
});

// What `qx70-cli show` prints of a file: the table's rows below its header.
function cliRows(file, lang = "en") {
  return runCli('show', file, '--lang', lang).toString('utf8').trimEnd().split('\n').slice(2);
}

describe('the page', () => {
  test('shows 199 empty rows with the desktop columns, then a file opened with its rows', async () => {
    const { page, context, errors } = await openPage(browser, server.url);
    assert.equal(await page.locator('#channels tbody tr[data-channel]').count(), 199);
    const header = runCli('show', blank, '--lang', 'en').toString('utf8').split('\n')[1].split('\t');
    assert.deepEqual(await page.$$eval('#channels thead th', (th) => th.map((t) => t.textContent)), header);
    assert.deepEqual(await rowTexts(page, 1), ['1', '', '', '', '', '', '', '', '']);
    await page.setInputFiles('#open-file', small);
    await page.waitForFunction(() => document.querySelector('#channels tr[data-channel="1"] td:nth-child(2)').textContent !== '');
    assert.deepEqual(await shownRows(page), cliRows(small));
    assert.match(await page.textContent('#title'), /small\.dat/);
    // Not a data file: the message, and the image as it was.
    const junk = join(dir, 'junk.dat');
    writeFileSync(junk, 'not a data file');
    await page.setInputFiles('#open-file', junk);
    await page.waitForSelector('dialog[open]');
    assert.match(await page.textContent('dialog[open]'), /Incorrect File Type/);
    await dialogAnswer(page, 'ok');
    assert.deepEqual(await shownRows(page), cliRows(small));
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('typed cells take what the desktop takes, Enter moves on, undo and redo are whole steps', async () => {
    const { page, context, errors } = await openPage(browser, server.url);
    // An erased row begins with its receive frequency whatever cell is clicked.
    await page.click('#channels tr[data-channel="5"] td[data-column="8"]');
    const input = page.locator('#channels tr[data-channel="5"] td[data-column="1"] input');
    await input.waitFor();
    await page.keyboard.type('1x4a6.5-2');
    assert.equal(await input.inputValue(), '146.52');
    await page.keyboard.press('Enter');
    // A new channel is receive-only, as on the desktop.
    assert.deepEqual((await rowTexts(page, 5)).slice(1), ['146.52000', '', 'None', '', 'Off', 'Add', 'High', '']);
    // The name takes five name characters, capitals.
    await page.click('#channels tr[data-channel="5"] td[data-column="8"]');
    await page.keyboard.type('ab?c-de9');
    assert.equal(await page.locator('#channels tr[data-channel="5"] td[data-column="8"] input').inputValue(), 'ABC-D');
    await page.keyboard.press('Enter');
    assert.equal((await rowTexts(page, 5))[8], 'ABC-D');
    // A list cell chooses by its position.
    await page.click('#channels tr[data-channel="5"] td[data-column="7"]');
    await page.selectOption('#channels tr[data-channel="5"] td[data-column="7"] select', { label: 'Low' });
    assert.equal((await rowTexts(page, 5))[7], 'Low');
    // Out of the band: the desktop's warning.
    await page.click('#channels tr[data-channel="6"] td[data-column="1"]');
    await page.keyboard.type('999');
    await page.keyboard.press('Enter');
    await page.waitForSelector('dialog[open]');
    assert.match(await page.textContent('dialog[open]'), /out of range/);
    await dialogAnswer(page, 'ok');
    const clamped = (await rowTexts(page, 6))[1];
    assert.notEqual(clamped, '');
    await page.click('#undo');
    assert.equal((await rowTexts(page, 6))[1], '');
    await page.click('#undo');
    assert.equal((await rowTexts(page, 5))[7], 'High');
    await page.click('#undo');
    await page.click('#undo');
    assert.deepEqual((await rowTexts(page, 5)).slice(1), ['', '', '', '', '', '', '', '']);
    assert.equal(await page.locator('#undo').isDisabled(), true);
    await page.click('#redo');
    assert.equal((await rowTexts(page, 5))[1], '146.52000');
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('import and export of channel lists and Save give the bytes qx70-cli gives', async () => {
    const { page, context, errors } = await openPage(browser, server.url);
    await page.setInputFiles('#open-file', blank);
    await page.setInputFiles('#import-file', list);
    await page.waitForSelector('#import-placement[open]');
    await dialogAnswer(page, 'ok');
    await page.waitForSelector('#import-report[open]');
    assert.match(await page.textContent('#import-report'), /line 4: name "X,Y" taken as "XY"/);
    assert.match(await page.textContent('#import-report'), /imported 3 channels, skipped 0, changed 1/);
    await dialogAnswer(page, 'ok');
    assert.deepEqual(await shownRows(page), cliRows(small));
    const csv = await downloadOf(page, () => page.click('#export-csv'));
    assert.equal(csv.name, 'blank.csv');
    assert.deepEqual(csv.bytes, runCli('export', small, '-o', '-'));
    const saved = await downloadOf(page, () => page.click('#save'));
    assert.equal(saved.name, 'blank.dat');
    // The same edits through qx70-cli: the import into the same file.
    assert.deepEqual(saved.bytes, readFileSync(small));
    assert.doesNotMatch(await page.textContent('#title'), /\*/);
    // A list with a quote left open is refused as qx70-cli refuses it.
    const open = join(dir, 'open.csv');
    writeFileSync(open, 'Location,Frequency\n1,146.52\n\n2,"147\n');
    let refusal = '';
    try {
      runCli('import', blank, open, '-o', join(dir, 'never.dat'));
    } catch (e) {
      refusal = e.stderr.toString('utf8');
    }
    await page.setInputFiles('#import-file', open);
    await dialogAnswer(page, 'ok');
    await page.waitForSelector('dialog[open]:not(#import-placement)');
    const shown = await page.textContent('dialog[open] .message');
    assert.match(shown, /not a channel list: line 4: a quote is left open/);
    assert.ok(refusal.includes(shown), `${refusal} / ${shown}`);
    await dialogAnswer(page, 'ok');
    assert.deepEqual(await shownRows(page), cliRows(small));
    // From the current channel, every channel erased first: as --at and --replace.
    await page.click('#channels tr[data-channel="7"] td[data-column="0"]');
    await page.setInputFiles('#import-file', list);
    await page.check('#place-from-current');
    await page.check('#erase-first');
    await dialogAnswer(page, 'ok');
    await dialogAnswer(page, 'ok');
    const placed = join(dir, 'placed.dat');
    runCli('import', small, list, '-o', placed, '--at', '7', '--replace');
    assert.deepEqual(await shownRows(page), cliRows(placed));
    // A list opened as a file imports at once, with the defaults.
    await page.setInputFiles('#open-file', list);
    await page.waitForSelector('#import-report[open]');
    await dialogAnswer(page, 'ok');
    const again = join(dir, 'again.dat');
    runCli('import', placed, list, '-o', again);
    assert.deepEqual(await shownRows(page), cliRows(again));
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('lists as spreadsheets save them, and rows skipped alike, read as qx70-cli reads them', async () => {
    const semicolons = join(dir, 'semicolons.csv');
    let text = 'location;Name;Frequency;Duplex;Offset\r\n1;A;146,94;-;0,6\r\n2;"B;C";146,52;;\r\n';
    for (let n = 0; n < 5; n++) text += `${300 + n};X;146,5;;\r\n`;
    writeFileSync(semicolons, text);
    const tabs = join(dir, 'tabs.csv');
    writeFileSync(tabs, 'Location\tFrequency\tTone\trToneFreq\tName\n1\t146.94\ttone\t100\tR1\n2\t"146.52"\t\t\tS\n');
    for (const [file, reported] of [
      [semicolons, /lines 4-8: 5 rows whose Location is not a channel 1\.\.199/],
      [tabs, /imported 2 channels, skipped 0, changed 0/],
    ]) {
      const { page, context, errors } = await openPage(browser, server.url);
      await page.setInputFiles('#open-file', blank);
      await page.setInputFiles('#import-file', file);
      await page.waitForSelector('#import-placement[open]');
      await dialogAnswer(page, 'ok');
      await page.waitForSelector('#import-report[open]');
      assert.match(await page.textContent('#import-report'), reported);
      await dialogAnswer(page, 'ok');
      const imported = join(dir, 'spreadsheet.dat');
      runCli('import', blank, file, '-o', imported);
      assert.deepEqual(await shownRows(page), cliRows(imported));
      assert.deepEqual(errors, []);
      await context.close();
    }
  });

  test('a first visit in Chinese; the language from the same text table, remembered in the browser', async () => {
    const { page, context, errors } = await openPage(browser, server.url, { storage: {} });
    assert.equal(await page.inputValue('#language'), 'zh');
    await page.selectOption('#language', 'en');
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    assert.equal(await page.inputValue('#language'), 'en');
    await page.setInputFiles('#open-file', small);
    await page.selectOption('#language', 'zh');
    const lines = runCli('show', small, '--lang', 'zh').toString('utf8').trimEnd().split('\n');
    assert.deepEqual(await page.$$eval('#channels thead th', (th) => th.map((t) => t.textContent)), lines[1].split('\t'));
    assert.deepEqual(await shownRows(page), lines.slice(2));
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    assert.equal(await page.inputValue('#language'), 'zh');
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('a band change blanks the image, New asks before a modified image goes', async () => {
    const { page, context, errors } = await openPage(browser, server.url);
    await page.selectOption('#band', '4');
    await dialogAnswer(page, 'ok');
    assert.match(await page.textContent('#title'), /400 - 470 MHz/);
    await page.click('#channels tr[data-channel="1"] td[data-column="1"]');
    await page.keyboard.type('446.00625');
    await page.keyboard.press('Enter');
    assert.equal((await rowTexts(page, 1))[1], '446.00625');
    await page.click('#new');
    await page.waitForSelector('dialog[open]');
    await dialogAnswer(page, 'cancel');
    assert.equal((await rowTexts(page, 1))[1], '446.00625');
    await page.click('#new');
    await dialogAnswer(page, 'no');
    assert.equal((await rowTexts(page, 1))[1], '');
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('the printed report', () => {
  test('the preview shows the core\'s report pages: the channels From..To, then the features page', async () => {
    const { page, context, errors } = await openPage(browser, server.url);
    await page.setInputFiles('#open-file', small);
    await page.click('#print');
    await page.waitForSelector('#print-dialog[open]');
    await page.fill('#print-to', '2');
    await page.locator('#print-dialog input[type="checkbox"]').nth(1).check();
    await dialogAnswer(page, 'ok');
    await page.waitForSelector('#print-pages .sheet');
    const sheets = await page.$$eval('#print-pages .sheet', (s) => s.map((p) => Array.from(p.children, (c) => c.textContent)));
    assert.equal(sheets.length, 2);
    for (const text of ['146.52000', 'CH1', '147.00000', 'RPT']) assert.ok(sheets[0].includes(text), text);
    assert.ok(!sheets[0].includes('145.50000'));
    assert.ok(sheets[1].includes('Optional Features'));
    await page.click('#print-close');
    assert.equal(await page.locator('#print-pages').count(), 0);
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('the printed report against qx70-cli', () => {
  // The text of a PDF as pdftotext reads it, line by line: what no two runs
  // share (the moment, in the system's format and the browser's) and the
  // file's folder, which the browser never knows, taken out.
  const pdfText = (bytes, file) => {
    const pdf = join(dir, `report-${process.hrtime.bigint()}.pdf`);
    writeFileSync(pdf, bytes);
    return execFileSync('pdftotext', [pdf, '-'])
      .toString('utf8')
      .normalize('NFKC') // the PDF writer's ligatures ("ﬀ") as letters
      .split(/\n|\f/)
      .map((line) => line.trim())
      .filter((line) => line !== '')
      .map((line) => (line === file ? basename(file) : line))
      .filter((line) => !/\b(UTC|AM|PM|[0-9]{1,2}:[0-9]{2}:[0-9]{2})\b/.test(line));
  };
  for (const lang of ['en', 'zh']) {
    test(`the browser's pages say what qx70-cli print's PDF says (${lang})`, async () => {
      const { page, context, errors } = await openPage(browser, server.url, { storage: { 'qx70.language': lang } });
      await page.setInputFiles('#open-file', small);
      await page.click('#print');
      await page.waitForSelector('#print-dialog[open]');
      await page.locator('#print-dialog input[type="checkbox"]').nth(1).check();
      await dialogAnswer(page, 'ok');
      await page.waitForSelector('#print-pages .sheet');
      // What the browser's print dialog saves as PDF.
      const browserText = pdfText(await page.pdf({ preferCSSPageSize: true }), small);
      const cliPdf = join(dir, `cli-${lang}.pdf`);
      runCli('print', small, '--pdf', cliPdf, '--channels', '1-199', '--features', '--lang', lang);
      const cliText = pdfText(readFileSync(cliPdf), small);
      assert.ok(cliText.includes('145.50000') && cliText.includes('small.dat'));
      if (lang === 'en') assert.deepEqual(browserText, cliText);
      else {
        // The browser's text runs change font between Latin and CJK letters,
        // which pdftotext splits and orders apart: the same words, then.
        const words = (lines) => lines.join(' ').split(/\s+/).sort();
        assert.deepEqual(words(browserText), words(cliText));
      }
      assert.deepEqual(errors, []);
      await context.close();
    });
  }
});

describe('whole channels', () => {
  test('a range picked by row numbers and Shift copies, pastes, inserts, deletes and sorts as one step each', async () => {
    const { page, context, errors } = await openPage(browser, server.url);
    await page.setInputFiles('#open-file', small);
    const rows = cliRows(small).map((r) => r.split('\t').slice(1));
    const cells = async (n) => (await rowTexts(page, n)).slice(1);
    const number = (n) => page.click(`#channels tr[data-channel="${n}"] td[data-column="0"]`);
    await number(1);
    await page.click('#channels tr[data-channel="2"] td[data-column="0"]', { modifiers: ['Shift'] });
    assert.equal(await page.locator('#channels tr.selected').count(), 2);
    await page.keyboard.press('Control+c');
    await number(10);
    await page.click('#paste');
    assert.deepEqual([await cells(10), await cells(11)], [rows[0], rows[1]]);
    // Insert two channels at the range 1..2, then delete them again.
    await number(1);
    await page.click('#channels tr[data-channel="2"] td[data-column="0"]', { modifiers: ['Shift'] });
    await page.click('#insert');
    assert.deepEqual(await cells(3), rows[0]);
    assert.deepEqual(await cells(1), ['', '', '', '', '', '', '', '']);
    await page.click('#delete');
    assert.deepEqual(await cells(1), rows[0]);
    // Sort every channel by receive frequency: 145.5, 146.52, 146.52, 147, 147.
    await number(1);
    await page.click('#sort-frequency');
    const sorted = [];
    for (let n = 1; n <= 5; ++n) sorted.push((await cells(n))[0]);
    assert.deepEqual(sorted, ['145.50000', '146.52000', '146.52000', '147.00000', '147.00000']);
    await page.click('#undo');
    assert.deepEqual(await cells(3), rows[2]);
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('the signalling lists', () => {
  test('typing finds the entry that begins with the keys, in a cell, from the table and in the batch dialog', async () => {
    const { page, context, errors } = await openPage(browser, server.url);
    await page.setInputFiles('#open-file', small);
    const list = (n, c) => page.locator(`#channels tr[data-channel="${n}"] td[data-column="${c}"] select`);
    const chosen = (select) => select.evaluate((s) => s.options[s.selectedIndex].text);
    // In the open list of a cell: "88.5", not the first entry beginning with "8".
    await page.click('#channels tr[data-channel="1"] td[data-column="3"]');
    await page.keyboard.type('88.5');
    assert.equal(await chosen(list(1, 3)), '88.5');
    // Enter writes it and moves to Encode; typing there (any case) opens its list.
    await page.keyboard.press('Enter');
    assert.equal((await rowTexts(page, 1))[3], '88.5');
    await page.keyboard.type('d023n');
    assert.equal(await chosen(list(1, 4)), 'D023N');
    await page.keyboard.press('Enter');
    assert.equal((await rowTexts(page, 1))[4], 'D023N');
    // Each list choice one undo step, named on the buttons.
    assert.equal(await page.textContent('#undo'), 'Undo Cell Edit');
    await page.click('#undo');
    assert.equal((await rowTexts(page, 1))[4], '100.0');
    assert.equal(await page.textContent('#redo'), 'Redo Cell Edit');
    // Escape closes the list leaving the setting as it was.
    await page.click('#channels tr[data-channel="2"] td[data-column="3"]');
    await page.keyboard.type('N');
    assert.equal(await chosen(list(2, 3)), 'None');
    await page.keyboard.press('Escape');
    assert.equal((await rowTexts(page, 2))[3], 'D754I');
    await page.click('#batch');
    const decode = page.locator('#batch-dialog select[name="decode"]');
    await decode.focus();
    await page.keyboard.type('D023N');
    assert.equal(await chosen(decode), 'D023N');
    await dialogAnswer(page, 'cancel');
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('the system clipboard', () => {
  test('copy and cut put the channels there as a channel list; a paste reads CSV or spreadsheet cells, and says why it pastes nothing', async () => {
    const { page, context, errors } = await openPage(browser, server.url);
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url });
    await page.setInputFiles('#open-file', small);
    const rows = cliRows(small).map((r) => r.split('\t').slice(1));
    const cells = async (n) => (await rowTexts(page, n)).slice(1);
    const empty = ['', '', '', '', '', '', '', ''];
    const number = (n, modifiers = []) => page.click(`#channels tr[data-channel="${n}"] td[data-column="0"]`, { modifiers });
    const clipboard = () => page.evaluate(() => navigator.clipboard.readText());
    const putOnClipboard = (text) => page.evaluate((t) => navigator.clipboard.writeText(t), text);
    const exported = runCli('export', small, '-o', '-').toString('utf8');
    // Ctrl+C of every channel: the export's text, byte for byte.
    await number(1);
    await number(3, ['Shift']);
    await page.keyboard.press('Control+c');
    assert.equal(await clipboard(), exported);
    // The button copies one channel: the header and its row only.
    await number(2);
    await page.click('#copy');
    const lines = exported.split('\r\n');
    // (The button's copy reaches the clipboard a moment later.)
    const one = `${lines[0]}\r\n${lines[2]}\r\n`;
    await page.waitForFunction((t) => navigator.clipboard.readText().then((c) => c === t), one);
    // The program's own copy while the clipboard holds its text: the record's bytes.
    await number(20);
    await page.keyboard.press('Control+v');
    assert.deepEqual(await cells(20), rows[1]);
    // Spreadsheet cells (tabs, no header), pasted from the current row on.
    // (The third one's name as the list had it, which the paste makes fit.)
    const cellsOnly = lines
      .slice(1, 4)
      .map((line) => line.split(',').join('\t'))
      .join('\n')
      .replace('\tXY\t', '\tX,Y\t');
    await putOnClipboard(cellsOnly);
    await number(30);
    await page.keyboard.press('Control+v');
    await page.waitForSelector('#import-report[open]');
    assert.match(await page.textContent('#import-report'), /imported 3 channels, skipped 0, changed 1/);
    await dialogAnswer(page, 'ok');
    assert.deepEqual([await cells(30), await cells(31), await cells(32)], rows);
    // Text that is no channel list: nothing pasted, and why.
    await putOnClipboard('Dear all,\nthe meeting is on Friday.');
    await number(40);
    await page.click('#paste');
    await page.waitForSelector('dialog[open]');
    assert.match(
      await page.textContent('dialog[open] .message'),
      /^Nothing pasted: the clipboard holds no channel list \(not a channel list: line 1: .+\)\.$/,
    );
    await dialogAnswer(page, 'ok');
    assert.deepEqual(await cells(40), empty);
    // Cut: copied, then cleared in place as one step.
    await number(30);
    await number(31, ['Shift']);
    await page.keyboard.press('Control+x');
    assert.deepEqual([await cells(30), await cells(31)], [empty, empty]);
    assert.equal((await clipboard()).split('\r\n').length, 4);
    await page.click('#undo');
    assert.deepEqual([await cells(30), await cells(31)], [rows[0], rows[1]]);
    // The paste of the cut at channel 50 (the button asks the clipboard).
    await number(50);
    await page.click('#paste');
    await page.waitForFunction(() => document.querySelector('#channels tr[data-channel="51"] td[data-column="1"]').textContent);
    assert.deepEqual([await cells(50), await cells(51)], [rows[0], rows[1]]);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('where the browser sends no clipboard events, Ctrl+C and Ctrl+V still copy and paste', async () => {
    const { page, context, errors } = await openPage(browser, server.url, {
      init: () => {
        for (const type of ['copy', 'cut', 'paste']) window.addEventListener(type, (e) => e.stopImmediatePropagation(), true);
      },
    });
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url });
    await page.setInputFiles('#open-file', small);
    await page.click('#channels tr[data-channel="1"] td[data-column="0"]');
    await page.keyboard.press('Control+c');
    const exported = runCli('export', small, '-o', '-').toString('utf8').split('\r\n');
    const one = `${exported[0]}\r\n${exported[1]}\r\n`;
    await page.waitForFunction((t) => navigator.clipboard.readText().then((c) => c === t), one);
    await page.click('#channels tr[data-channel="9"] td[data-column="0"]');
    await page.keyboard.press('Control+v');
    await page.waitForFunction(() => document.querySelector('#channels tr[data-channel="9"] td[data-column="1"]').textContent);
    assert.deepEqual((await rowTexts(page, 9)).slice(1), (await rowTexts(page, 1)).slice(1));
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('optional features', () => {
  test('the dialog stores its lists, boxes and message; the saved file shows them in qx70-cli', async () => {
    const { page, context, errors } = await openPage(browser, server.url);
    await page.setInputFiles('#open-file', small);
    await page.click('#features');
    await page.waitForSelector('#optional-features[open]');
    await page.selectOption('#optional-features select[data-list="1"]', '7'); // squelch level
    assert.equal(await page.isDisabled('#power-on-message'), true);
    await page.selectOption('#optional-features select[data-list="11"]', '2'); // the power-on message
    await page.check('#optional-features input[data-check="3"]'); // VOX
    await page.click('#power-on-message');
    await page.keyboard.type('hi-7!x');
    assert.equal(await page.inputValue('#power-on-message'), 'HI-7X');
    await dialogAnswer(page, 'ok');
    const saved = await downloadOf(page, () => page.click('#save'));
    const file = join(dir, 'features.dat');
    writeFileSync(file, saved.bytes);
    const lines = runCli('show', file, '--features', '--lang', 'en').toString('utf8');
    for (const line of ['Squelch Level\t7', 'VOX Function\tEnable', 'PowerOn Msg\tHI-7X']) assert.ok(lines.includes(line), lines);
    await page.click('#undo');
    await page.click('#features');
    assert.equal(await page.inputValue('#optional-features select[data-list="1"]'), '3');
    await dialogAnswer(page, 'cancel');
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('batch edit', () => {
  test('the dialog fills channels as qx70-cli batch does, byte for byte', async () => {
    const { page, context, errors } = await openPage(browser, server.url);
    await page.setInputFiles('#open-file', blank);
    await page.click('#batch');
    await page.waitForSelector('#batch-dialog[open]');
    const fill = (name, value) => page.fill(`#batch-dialog input[name="${name}"]`, value);
    await fill('to', '12');
    await fill('rxStart', '146');
    await fill('rxStep', '12.5');
    await page.selectOption('#batch-dialog select[name="txMode"]', '1');
    await fill('offset', '0.6');
    await page.selectOption('#batch-dialog select[name="offsetSign"]', '1');
    await page.selectOption('#batch-dialog select[name="decode"]', '5');
    await fill('decodeInterval', '2');
    await page.selectOption('#batch-dialog select[name="power"]', '1');
    await fill('name', 'RP');
    await page.check('#batch-dialog input[name="numbered"]');
    await dialogAnswer(page, 'ok');
    const saved = await downloadOf(page, () => page.click('#save'));
    const out = join(dir, 'batch-cli.dat');
    runCli('batch', blank, '-o', out, '--to', '12', '--rx-start', '146', '--rx-step', '12.5', '--tx-mode', 'offset',
      '--offset', '0.6', '--offset-sign', 'minus', '--decode', '5', '--decode-interval', '2', '--power', 'low',
      '--name', 'RP', '--numbered');
    assert.deepEqual(await shownRows(page), cliRows(out));
    assert.deepEqual(saved.bytes, readFileSync(out));
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('memory map', () => {
  test('cells take hex digits only and OK writes them into the image as one step', async () => {
    const { page, context, errors } = await openPage(browser, server.url);
    await page.setInputFiles('#open-file', small);
    await page.click('#memory-map');
    await page.waitForSelector('#memory-map-dialog[open]');
    // Byte 0x28 lies in channel 3's record.
    const bytes = runCli('unpack', small, '-o', '-');
    const first = await page.textContent('#memory td[data-address="0"]');
    assert.equal(first, bytes[0].toString(16).toUpperCase().padStart(2, '0'));
    await page.click('#memory td[data-address="40"]');
    await page.keyboard.type('zc');
    await page.keyboard.press('Enter');
    assert.equal(await page.textContent('#memory td[data-address="40"]'), '0C');
    await page.keyboard.type('a');
    await page.keyboard.press('Escape');
    assert.equal(await page.textContent('#memory td[data-address="41"]'), bytes[41].toString(16).toUpperCase().padStart(2, '0'));
    await dialogAnswer(page, 'ok');
    const saved = await downloadOf(page, () => page.click('#save'));
    const file = join(dir, 'memory.dat');
    writeFileSync(file, saved.bytes);
    const image = runCli('unpack', file, '-o', '-');
    assert.equal(image[40], 0x0c);
    assert.equal(image[41], bytes[41]);
    await page.click('#undo');
    await page.click('#memory-map');
    assert.equal(await page.textContent('#memory td[data-address="40"]'), bytes[40].toString(16).toUpperCase().padStart(2, '0'));
    await dialogAnswer(page, 'cancel');
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('broadcast radio', () => {
  test('the switch, lists and channels go into the image, each frequency checked as it is entered', async () => {
    const { page, context, errors } = await openPage(browser, server.url);
    await page.setInputFiles('#open-file', small);
    await page.click('#broadcast-radio');
    await page.waitForSelector('#broadcast-dialog[open]');
    await page.check('#radio-on');
    await page.selectOption('#broadcast-dialog select[data-list="1"]', '4');
    await page.fill('#radio-channels input[data-channel="1"]', '100.1');
    await page.press('#radio-channels input[data-channel="1"]', 'Tab');
    assert.equal(await page.inputValue('#radio-channels input[data-channel="1"]'), '100.10000');
    await page.fill('#radio-channels input[data-channel="2"]', '120');
    await page.press('#radio-channels input[data-channel="2"]', 'Tab');
    await page.waitForSelector('dialog[open] >> text=Frequency is out of range.');
    await dialogAnswer(page, 'ok');
    assert.equal(await page.inputValue('#radio-channels input[data-channel="2"]'), '107.97500');
    await dialogAnswer(page, 'ok');
    // Undo names the step, as the desktop's Edit menu does.
    assert.equal(await page.textContent('#undo'), 'Undo Broadcast Radio Settings');
    await page.click('#broadcast-radio');
    assert.equal(await page.isChecked('#radio-on'), true);
    assert.equal(await page.inputValue('#broadcast-dialog select[data-list="1"]'), '4');
    assert.equal(await page.inputValue('#radio-channels input[data-channel="1"]'), '100.10000');
    await dialogAnswer(page, 'cancel');
    const saved = await downloadOf(page, () => page.click('#save'));
    const image = (() => {
      const file = join(dir, 'radio.dat');
      writeFileSync(file, saved.bytes);
      return runCli('unpack', file, '-o', '-');
    })();
    assert.equal(image[0xe1a], 4); // the squelch
    assert.equal(image[0xe10] & 0x10, 0x10); // the receiver on
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('offline and installable', () => {
  test('after the first visit the page works with no network, and it asks no other site for anything', async () => {
    const context = await browser.newContext({ serviceWorkers: 'allow' });
    const page = await context.newPage();
    const errors = [];
    const requests = [];
    page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
    page.on('pageerror', (e) => errors.push(String(e)));
    context.on('request', (r) => requests.push(r.url()));
    await page.goto(server.url);
    await page.waitForSelector('body[data-ready="true"]');
    await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller)
        await new Promise((r) => navigator.serviceWorker.addEventListener('controllerchange', r, { once: true }));
      return registration.active?.state;
    });
    const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
    assert.equal(manifest.icons[0].src, 'icon.svg');
    await context.setOffline(true);
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    assert.equal(await page.locator('#channels tbody tr[data-channel]').count(), 199);
    // The program's picture as PNG too, each of the size it says, kept for use offline.
    const pngs = manifest.icons.filter((i) => i.type === 'image/png');
    assert.deepEqual(
      pngs.map((i) => i.sizes),
      ['16x16', '32x32', '48x48', '64x64', '128x128', '256x256'],
    );
    const drawn = await page.evaluate(
      (icons) =>
        Promise.all(
          icons.map(async ({ src }) => {
            const picture = await createImageBitmap(await (await fetch(src)).blob());
            return `${picture.width}x${picture.height}`;
          }),
        ),
      pngs,
    );
    assert.deepEqual(drawn, pngs.map((i) => i.sizes));
    await page.setInputFiles('#open-file', small);
    await page.waitForFunction(() => document.querySelector('#channels tr[data-channel="1"] td:nth-child(2)').textContent !== '');
    assert.deepEqual(requests.filter((u) => !u.startsWith(server.url) && !u.startsWith('blob:')), []);
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('the File System Access API', () => {
  test('where the browser has it, Open asks through it and Save writes the file back in place', async () => {
    const bytes = Array.from(readFileSync(small));
    const { page, context, errors } = await openPage(browser, server.url, {
      init: (content) => {
        const written = [];
        window.fsaWritten = written;
        window.showOpenFilePicker = async () => [
          {
            name: 'bank.dat',
            getFile: async () => new File([Uint8Array.from(content)], 'bank.dat'),
            createWritable: async () => ({
              write: async (b) => written.push(Array.from(b)),
              close: async () => {},
            }),
          },
        ];
      },
      initArg: bytes,
    });
    await page.click('#open-label');
    await page.waitForFunction(() => document.querySelector('#channels tr[data-channel="1"] td:nth-child(2)').textContent !== '');
    assert.match(await page.textContent('#title'), /bank\.dat/);
    await page.click('#channels tr[data-channel="9"] td[data-column="1"]');
    await page.keyboard.type('150');
    await page.keyboard.press('Enter');
    await page.click('#save');
    await page.waitForFunction(() => window.fsaWritten.length === 1);
    const written = Buffer.from((await page.evaluate(() => window.fsaWritten))[0]);
    const file = join(dir, 'fsa.dat');
    writeFileSync(file, written);
    assert.equal(cliRows(file).length, 4);
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('recent files and the remembered band code', () => {
  test('the last data files opened or saved are listed after a reload; a handle opens its file again, a file that has gone leaves the list', async () => {
    // The handles of the origin's private file system are real file
    // handles, which the page can keep; the stand-in picker hands them out.
    const bytes = Array.from(readFileSync(small));
    const { page, context, errors } = await openPage(browser, server.url, {
      init: () => {
        window.showOpenFilePicker = async () => {
          window.pickerCalls = (window.pickerCalls ?? 0) + 1;
          return [await (await navigator.storage.getDirectory()).getFileHandle('bank.dat')];
        };
      },
    });
    await page.evaluate(async (content) => {
      const handle = await (await navigator.storage.getDirectory()).getFileHandle('bank.dat', { create: true });
      const w = await handle.createWritable();
      await w.write(Uint8Array.from(content));
      await w.close();
    }, bytes);
    const entries = () => page.$$eval('#recent-files [data-recent]', (b) => b.map((x) => x.textContent));
    await page.click('#open-label');
    await page.waitForFunction(() => /bank\.dat/.test(document.title));
    // Save As where the picker is not offered: a download, kept by its name.
    await page.evaluate(() => window.qx70App.save(false));
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    assert.doesNotMatch(await page.textContent('#title'), /bank\.dat/);
    await page.click('#recent');
    assert.deepEqual(await entries(), ['1 bank.dat']);
    await page.click('#recent-files [data-recent="1"]');
    await page.waitForFunction(() => /bank\.dat/.test(document.title));
    assert.deepEqual(await shownRows(page), cliRows(small));
    assert.equal(await page.evaluate(() => window.pickerCalls ?? 0), 0);
    // A file dropped (or given to the file input) is kept by its name;
    // picking it asks with the picker.
    await page.setInputFiles('#open-file', small);
    await page.click('#recent');
    assert.deepEqual(await entries(), ['1 small.dat', '2 bank.dat']);
    await page.click('#recent-files [data-recent="1"]');
    await page.waitForFunction(() => /bank\.dat/.test(document.title));
    assert.equal(await page.evaluate(() => window.pickerCalls), 1);
    await page.setInputFiles('#open-file', blank);
    // The file behind the handle has gone: the message, and off the list.
    await page.evaluate(async () => (await navigator.storage.getDirectory()).removeEntry('bank.dat'));
    await page.click('#recent');
    await page.click('#recent-files button:has-text("bank.dat")');
    await page.waitForSelector('dialog[open] >> text=This file no longer exists and is taken off the list:');
    assert.match(await page.textContent('dialog[open] .message'), /bank\.dat$/);
    await dialogAnswer(page, 'ok');
    await page.click('#recent');
    assert.deepEqual(await entries(), ['1 blank.dat', '2 small.dat']);
    await page.click('#clear-recent');
    await page.click('#recent');
    assert.deepEqual(await entries(), []);
    await dialogAnswer(page, 'cancel');
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('the band code of the image in use is remembered into the blank image of the next visit', async () => {
    const image = Buffer.from(runCli('unpack', blank, '-o', '-'));
    image[0xe0a] = 246;
    writeFileSync(join(dir, 'code.bin'), image);
    runCli('pack', join(dir, 'code.bin'), '-o', join(dir, 'code.dat'));
    // A browser without the File System Access API.
    const { page, context, errors } = await openPage(browser, server.url, {
      init: () => {
        window.showOpenFilePicker = undefined;
      },
    });
    const savedCode = async () => {
      const saved = await downloadOf(page, () => page.click('#save'));
      writeFileSync(join(dir, 'saved.dat'), saved.bytes);
      return runCli('unpack', join(dir, 'saved.dat'), '-o', '-')[0xe0a];
    };
    assert.equal(await savedCode(), 243);
    await page.setInputFiles('#open-file', join(dir, 'code.dat'));
    await page.waitForFunction(() => /code\.dat/.test(document.title));
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    assert.equal(await savedCode(), 246);
    // Without file handles the list keeps names; picking one asks with the file input.
    await page.click('#recent');
    assert.deepEqual(
      await page.$$eval('#recent-files [data-recent]', (b) => b.map((x) => x.textContent)),
      ['1 Untitled.dat', '2 code.dat'],
    );
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#recent-files [data-recent="2"]')]);
    await chooser.setFiles(small);
    await page.waitForFunction(() => /small\.dat/.test(document.title));
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('the band and bad input', () => {
  test('a custom range is corrected as the desktop corrects it; a list over 1 MiB is refused as qx70-cli refuses it', async () => {
    const { page, context, errors } = await openPage(browser, server.url);
    await page.selectOption('#band', '7');
    await page.waitForSelector('#custom-range[open]');
    const [min, max] = [page.locator('#custom-range input').nth(0), page.locator('#custom-range input').nth(1)];
    // Leaving the lower box above the upper one sends it back to its end (50).
    await min.fill('350');
    await max.fill('390');
    assert.equal(await min.inputValue(), '50');
    await min.fill('350');
    await min.press('Tab');
    await dialogAnswer(page, 'ok');
    assert.match(await page.textContent('#title'), /\[350 - 390 MHz\]/);
    assert.equal(await page.inputValue('#band'), '7');
    await page.click('#undo');
    assert.match(await page.textContent('#title'), /\[136 - 174 MHz\]/);
    const big = join(dir, 'big.csv');
    writeFileSync(big, 'Location,Frequency\n' + '1,146.52\n'.repeat(150000));
    let refusal = '';
    try {
      runCli('import', blank, big, '-o', join(dir, 'never.dat'));
    } catch (e) {
      refusal = e.stderr.toString('utf8');
    }
    await page.setInputFiles('#import-file', big);
    await dialogAnswer(page, 'ok');
    await page.waitForSelector('dialog[open]:not(#import-placement)');
    const shown = await page.textContent('dialog[open] .message');
    assert.match(shown, /^not a channel list: line \d+: /);
    assert.ok(refusal.includes(shown), `${refusal} / ${shown}`);
    await dialogAnswer(page, 'ok');
    assert.deepEqual(errors, []);
    await context.close();
  });
});
