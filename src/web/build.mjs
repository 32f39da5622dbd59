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
for (const f of ['index.html', 'style.css']) copyFileSync(join(here, 'page', f), join(out, f));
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
