// A static server for build/web: node serve.mjs FOLDER PORT. It answers on
// localhost only (a secure context, so Web Serial works) and compresses
// what it sends when the browser accepts gzip.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { gzipSync } from 'node:zlib';

const [root, port = '8070'] = process.argv.slice(2);
const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};
// Each file is compressed once (again when it changes), as a static host
// serves what it has compressed before: compressing it for every request
// had cost the first load tens of milliseconds.
const compressed = new Map();
async function gzipped(file, body) {
  const { mtimeMs, size } = await stat(file);
  const key = `${mtimeMs} ${size}`;
  const hit = compressed.get(file);
  if (hit?.key === key) return hit.body;
  const zipped = gzipSync(body, { level: 9 });
  compressed.set(file, { key, body: zipped });
  return zipped;
}
const server = createServer(async (req, res) => {
  const path = normalize(decodeURIComponent(new URL(req.url, 'http://localhost').pathname)).replace(/^(\.\.[/\\])+/, '');
  const file = join(root, path.endsWith('/') ? path + 'index.html' : path);
  try {
    let body = await readFile(file);
    const headers = { 'Content-Type': types[extname(file)] ?? 'application/octet-stream', 'Cache-Control': 'no-cache' };
    // (A PNG is compressed already.)
    if (/\bgzip\b/.test(req.headers['accept-encoding'] ?? '') && extname(file) !== '.png') {
      body = await gzipped(file, body);
      headers['Content-Encoding'] = 'gzip';
    }
    res.writeHead(200, headers);
    res.end(body);
  } catch {
    res.writeHead(404, { 'Content-Type': 'text/plain' });
    res.end('not found');
  }
});
server.listen(Number(port), '127.0.0.1', () => {
  // A test asks for port 0 and learns the one it got.
  if (process.send) process.send({ port: server.address().port });
});
