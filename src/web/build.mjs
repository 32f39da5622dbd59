// Bundles the page (page/*.ts, with esbuild) beside the core's WebAssembly
// module into one folder with relative paths: node build.mjs WASM_DIR OUT_DIR.
import { build } from 'esbuild';
import { copyFileSync, existsSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const [wasmDir, out] = process.argv.slice(2);
mkdirSync(out, { recursive: true });

// The page names the core's texts as the C++ code does (TextId names); the
// numbers come from the same texts.tsv.
const ids = {};
for (const line of readFileSync(join(here, '../core/text/texts.tsv'), 'utf8').split('\n')) {
  const m = /^([0-9]+)\t([A-Za-z0-9]+)\t/.exec(line);
  if (m) ids[m[2]] = Number(m[1]);
}
const version = /project\(qx70 VERSION ([0-9.]+)/.exec(readFileSync(join(here, '../../CMakeLists.txt'), 'utf8'))[1];
const textIds = {
  name: 'text-ids',
  setup(b) {
    b.onResolve({ filter: /^text-ids$/ }, () => ({ path: 'text-ids', namespace: 'text-ids' }));
    b.onLoad({ filter: /.*/, namespace: 'text-ids' }, () => ({
      contents: `export const T = ${JSON.stringify(ids)}; export const VERSION = ${JSON.stringify(version)};`,
      loader: 'js',
    }));
  },
};
await build({
  entryPoints: [join(here, 'page/main.ts')],
  bundle: true,
  minify: true,
  format: 'iife',
  target: ['chrome105', 'firefox110', 'safari16'],
  outfile: join(out, 'app.js'),
  plugins: [textIds],
  logLevel: 'warning',
});
for (const f of ['qx70core.js', 'qx70core.wasm']) copyFileSync(join(wasmDir, f), join(out, f));
copyFileSync(join(here, 'page/style.css'), join(out, 'style.css'));
// The page arrives with the blank image's table in it (every row of a blank
// image is empty but for its number), so it shows before the core is ready;
// the headings are the core's texts, in the columns' order of ChannelRows.h,
// and the page's head script picks the language the program starts in.
const texts = {};
for (const line of readFileSync(join(here, '../core/text/texts.tsv'), 'utf8').split('\n')) {
  const fields = line.split('\t');
  if (/^[0-9]+$/.test(fields[0]) && fields.length >= 4) texts[fields[1]] = { en: fields[2], zh: fields[3] };
}
const order = /kColumnHeaderTexts\{([^}]*)\}/.exec(readFileSync(join(here, '../core/editor/ChannelRows.h'), 'utf8'));
const headings = [...order[1].matchAll(/TextId::([A-Za-z0-9]+)/g)].map((m) => texts[m[1]]);
if (headings.length !== 9 || headings.some((h) => !h)) throw new Error("build.mjs: the table's headings were not found");
const inScript = (list) => JSON.stringify(list).replace(/</g, '\\u003c');
const blankRows = Array.from(
  { length: 199 },
  (_, i) => `<tr data-channel="${i + 1}"><td data-column="0">${i + 1}</td>` + [1, 2, 3, 4, 5, 6, 7, 8].map((c) => `<td data-column="${c}"></td>`).join('') + '</tr>',
).join('\n');
// The captions of the buttons and frames as the page's script sets them
// (App.text: without the access key and a trailing "…").
const source = readFileSync(join(here, 'page/index.html'), 'utf8');
const caption = (text) => text.replace(/\(&.\)|&(?=.)/g, '').replace(/[.…]+$/u, (m) => (m === '.' ? '.' : ''));
const captions = { en: {}, zh: {} };
for (const [, name] of source.matchAll(/data-caption="([A-Za-z0-9]+)"/g)) {
  if (!texts[name]) throw new Error(`build.mjs: no text ${name}`);
  for (const lang of ['en', 'zh']) captions[lang][name] = caption(texts[name][lang]);
}
const html = source
  .replace('<!--blank rows-->', blankRows)
  .replace('/*captions zh*/{}', inScript(captions.zh))
  .replace('/*captions en*/{}', inScript(captions.en))
  .replace('/*headings zh*/[]', inScript(headings.map((h) => h.zh)))
  .replace('/*headings en*/[]', inScript(headings.map((h) => h.en)));
writeFileSync(join(out, 'index.html'), html);
const hicolor = join(here, '../../data/icons/hicolor');
copyFileSync(join(hicolor, 'scalable/apps/org.qx70.programmer.svg'), join(out, 'icon.svg'));
// The program's picture in every size the desktop's icon theme has, as PNG
// too: installing the app wants pictures of given sizes, and not every
// browser takes an SVG for them.
mkdirSync(join(out, 'icons'), { recursive: true });
const pngs = readdirSync(hicolor)
  .filter((d) => /^[0-9]+x[0-9]+$/.test(d) && existsSync(join(hicolor, d, 'apps/org.qx70.programmer.png')))
  .sort((a, b) => parseInt(a, 10) - parseInt(b, 10))
  .map((size) => {
    const file = `icons/icon-${size}.png`;
    copyFileSync(join(hicolor, size, 'apps/org.qx70.programmer.png'), join(out, file));
    return { src: file, sizes: size, type: 'image/png' };
  });
const manifest = JSON.parse(readFileSync(join(here, 'page/manifest.webmanifest'), 'utf8'));
manifest.icons = [...manifest.icons, ...pngs];
writeFileSync(join(out, 'manifest.webmanifest'), JSON.stringify(manifest, null, 2) + '\n');
// The service worker keeps every file of this build for use without a
// network; its cache is named after the build's content.
const files = ['./', 'index.html', 'style.css', 'app.js', 'qx70core.js', 'qx70core.wasm', 'icon.svg', 'manifest.webmanifest'];
files.push(...pngs.map((p) => p.src));
let hash = 0;
for (const f of files.slice(1)) for (const b of readFileSync(join(out, f))) hash = (hash * 31 + b) >>> 0;
const worker = readFileSync(join(here, 'page/sw.js'), 'utf8')
  .replace('__CACHE__', `qx70-${version}-${hash.toString(16)}`)
  .replace('__FILES__', JSON.stringify(files));
writeFileSync(join(out, 'sw.js'), worker);
