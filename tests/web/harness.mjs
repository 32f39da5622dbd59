// Drives the built page (build/web) in Debian's Chromium through
// playwright-core, served by src/web/serve.mjs on a free local port. Every
// page collects its console errors; each test checks there were none.
import { fork, execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = join(dirname(fileURLToPath(import.meta.url)), '../..');
const require = createRequire(join(root, 'src/web/package.json'));
const { chromium } = require('playwright-core');

export const cli = process.env.QX70_CLI ?? join(root, 'build/src/cli/qx70-cli');
export const webDir = process.env.QX70_WEB_DIR ?? join(root, 'build/web');

export function runCli(...args) {
  return execFileSync(cli, args, { stdio: ['ignore', 'pipe', 'pipe'] });
}

export function tempDir() {
  return mkdtempSync(join(tmpdir(), 'qx70-web-'));
}

export async function startServer() {
  const server = fork(join(root, 'src/web/serve.mjs'), [webDir, '0'], { stdio: 'inherit' });
  const port = await new Promise((resolve, reject) => {
    server.once('message', (m) => resolve(m.port));
    server.once('exit', (code) => reject(new Error(`server ended (${code})`)));
  });
  return { url: `http://localhost:${port}/`, stop: () => server.kill() };
}

export async function launch() {
  const args = [
    '--headless',
    '--disable-gpu',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: process.env.QX70_CHROMIUM ?? '/usr/bin/chromium', args });
}

// A fresh page of the program (its own storage, English chosen unless
// `storage` says otherwise), ready to use; `init` runs before the page's own
// scripts (the fake serial port goes in there).
export async function openPage(browser, url, { init, initArg, locale = 'en-US', storage = { 'qx70.language': 'en' } } = {}) {
  const context = await browser.newContext({ acceptDownloads: true, locale, serviceWorkers: 'block' });
  if (storage) await context.addInitScript((s) => {
    for (const [k, v] of Object.entries(s)) if (localStorage.getItem(k) === null) localStorage.setItem(k, v);
  }, storage);
  if (init) await context.addInitScript(init, initArg);
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('requestfailed', (r) => errors.push(`request failed: ${r.url()}`));
  await page.goto(url);
  await page.waitForSelector('body[data-ready="true"]');
  return { page, context, errors };
}

// The texts of a row's cells (the channel number first).
export async function rowTexts(page, channel) {
  return page.$$eval(`#channels tr[data-channel="${channel}"] td`, (tds) => tds.map((td) => td.textContent));
}

// Every row the page shows with a receive frequency, as `qx70-cli show`
// prints them: tab-separated cells.
export async function shownRows(page) {
  return page.$$eval('#channels tbody tr', (trs) =>
    trs
      .map((tr) => Array.from(tr.cells, (td) => td.textContent))
      .filter((cells) => cells[1] !== '')
      .map((cells) => cells.join('\t')),
  );
}

// Answers the topmost open dialog (a message over a dialog is the later one).
export async function dialogAnswer(page, answer) {
  const button = page.locator('dialog[open]').last().locator(`button[data-answer="${answer}"]`);
  await button.waitFor();
  await button.click();
}

// The bytes of the download the action starts, with its file name.
export async function downloadOf(page, action) {
  const [download] = await Promise.all([page.waitForEvent('download'), action()]);
  const path = await download.path();
  return { name: download.suggestedFilename(), bytes: readFileSync(path) };
}
