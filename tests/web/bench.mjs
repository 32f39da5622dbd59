// The browser version's figures (a benchmark that prints them, no test):
//   node tests/web/bench.mjs [ROUNDS] [--first-load]
// first load from the local server (bytes transferred, compressed as served;
// time until the blank image's table is shown, beside a plain page that only
// draws a 199-row table, and until the page takes input), and a read and a write through the stand-in port
// at wire timing, against the wire limit of 9600 8N1 (not with --first-load).
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { fork } from 'node:child_process';
import { join } from 'node:path';
import { dialogAnswer, launch, openPage, root, runCli, startServer, tempDir } from './harness.mjs';

const rounds = Number(process.argv.slice(2).find((a) => /^[0-9]+$/.test(a)) ?? 5);
const firstLoadOnly = process.argv.includes('--first-load');
const dir = tempDir();
const plainDir = join(dir, 'plain');
mkdirSync(plainDir);
writeFileSync(
  join(plainDir, 'index.html'),
  `<!doctype html><meta charset="utf-8"><title>plain</title><table id="channels"><tbody></tbody></table><script>
const body = document.querySelector('tbody');
for (let n = 1; n <= 199; ++n) { const tr = document.createElement('tr'); tr.dataset.channel = n;
  for (let c = 0; c < 9; ++c) { const td = document.createElement('td'); td.textContent = c ? '' : n; tr.append(td); }
  body.append(tr); }
document.body.dataset.ready = 'true';
</script>`,
);
const blank = join(dir, 'blank.dat');
runCli('new', '-o', blank);
const image = Array.from(runCli('unpack', blank, '-o', '-'));

const server = await startServer();
const plain = fork(join(root, 'src/web/serve.mjs'), [plainDir, '0']);
const plainUrl = await new Promise((r) => plain.once('message', (m) => r(`http://localhost:${m.port}/`)));
const browser = await launch();

// The moments are taken in the page, by its own clock, as they happen:
// waiting for a selector from here polls, at intervals of up to half a second.
function markWhen(name, seen) {
  new MutationObserver(() => {
    if (!window[name] && seen()) window[name] = performance.now();
  }).observe(document, { subtree: true, childList: true, attributes: true, attributeFilter: ['open', 'data-ready'] });
}

// The table is shown when the browser presents the first drawing of its rows:
// the element timing of the first row's number cell, marked from here as the
// cell comes in (the same for both pages). The page arrives with the blank
// table (body[data-shown]) and takes input once the core is ready
// (body[data-ready]); the plain page has both at once.
function markShown() {
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) if (e.identifier === 'bench-row') window.benchShown ??= e.renderTime || e.loadTime;
  }).observe({ type: 'element', buffered: true });
  new MutationObserver(() => {
    const td = document.querySelector('#channels tr[data-channel="1"] td');
    if (td && !td.hasAttribute('elementtiming')) td.setAttribute('elementtiming', 'bench-row');
  }).observe(document, { subtree: true, childList: true });
}

async function firstLoad(url) {
  const context = await browser.newContext({ serviceWorkers: 'block' });
  await context.addInitScript(`(${markWhen})('benchReady', () => document.body?.dataset.ready === 'true')`);
  await context.addInitScript(`(${markShown})()`);
  const page = await context.newPage();
  let bytes = 0;
  page.on('requestfinished', async (request) => {
    const sizes = await request.sizes();
    bytes += sizes.responseBodySize + sizes.responseHeadersSize;
  });
  const started = Date.now();
  await page.goto(url);
  await page.waitForSelector('body[data-ready="true"]');
  await page.waitForFunction(() => window.benchShown);
  const { ready, shown } = await page.evaluate(() => ({ ready: window.benchReady, shown: window.benchShown }));
  const wall = Date.now() - started;
  await page.waitForTimeout(200);
  await context.close();
  return { bytes, ms: shown, ready, wall };
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const app = [];
const plainLoads = [];
for (let i = 0; i < rounds; ++i) {
  app.push(await firstLoad(server.url));
  plainLoads.push(await firstLoad(plainUrl));
}
console.log(`first load: ${app[0].bytes} bytes transferred (gzip as served)`);
const shownMs = median(app.map((a) => a.ms));
const plainMs = median(plainLoads.map((p) => p.ms));
console.log(
  `table of the blank image shown: ${shownMs.toFixed(0)} ms median ` +
    `(best ${Math.min(...app.map((a) => a.ms)).toFixed(0)} ms); plain 199-row page ${plainMs.toFixed(0)} ms; ` +
    `ratio ${(shownMs / plainMs).toFixed(2)}; the page takes input at ${median(app.map((a) => a.ready)).toFixed(0)} ms median ` +
    `(the plain page's script has drawn its rows at ${median(plainLoads.map((p) => p.ready)).toFixed(0)} ms)`,
);

const fake = readFileSync(join(root, 'tests/web/fake-serial.js'), 'utf8');
const init = ({ source, config }) => new Function('config', `${source}\ninstallFakeSerial(config);`)(config);
// One clone from the OK that starts it to the message that says it is done.
async function clone(write) {
  const { page, context } = await openPage(browser, server.url, {
    init,
    initArg: { source: fake, config: { ports: [{ memory: image, wireTiming: true }] } },
  });
  await page.addInitScript(`(${markWhen})('benchDone', () => /completed/.test(document.querySelector('dialog[open]')?.textContent ?? ''))`);
  await page.reload();
  await page.waitForSelector('body[data-ready="true"]');
  await page.click(write ? '#write-radio' : '#read-radio');
  await page.evaluate(() => {
    document.addEventListener('click', (e) => (window.benchStart ??= performance.now()), { capture: true, once: true });
  });
  await dialogAnswer(page, 'ok');
  await page.waitForFunction(() => window.benchDone, null, { timeout: 60000 });
  const { started, ended, timing } = await page.evaluate(() => ({
    started: window.benchStart,
    ended: window.benchDone,
    timing: window.fakeSerial.ports[0].timing,
  }));
  await context.close();
  return { ms: ended - started, timing, before: timing.first - started, after: ended - timing.last };
}
for (const [write, bytes] of firstLoadOnly
  ? []
  : [
      [false, 6677],
      [true, 5061],
    ]) {
  const limit = (bytes * 10 * 1000) / 9600;
  const runs = [];
  for (let i = 0; i < rounds; ++i) runs.push(await clone(write));
  const ms = runs.map((r) => r.ms);
  const mid = runs.find((r) => r.ms === median(ms));
  const n = mid.timing.replies;
  console.log(
    `${write ? 'write' : 'read'} at wire timing (wire limit ${(limit / 1000).toFixed(3)} s, ${bytes} bytes): ` +
      `${(median(ms) / 1000).toFixed(3)} s median, ratio ${(median(ms) / limit).toFixed(3)} ` +
      `(best ${(Math.min(...ms) / 1000).toFixed(3)} s, ${(Math.min(...ms) / limit).toFixed(3)}); in the median run ` +
      `${n} replies, each taken from the line ${(mid.timing.late / n).toFixed(2)} ms late and answered ` +
      `${(mid.timing.turnaround / n).toFixed(2)} ms later (mean), ${((mid.timing.late + mid.timing.turnaround) / 1000).toFixed(3)} s in all; ` +
      `${mid.before.toFixed(0)} ms from OK to the first frame, ${mid.after.toFixed(0)} ms from the last reply to the message`,
  );
}
await browser.close();
server.stop();
plain.kill();
