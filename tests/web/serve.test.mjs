// The page folder (web/bundle.mjs) and its server (web/serve.mjs), without a browser: hashed
// names, the build's id, what an earlier build leaves behind, and the headers a host must send.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import zlib from 'node:zlib';

import { HASHED_NAME, bundle } from '../../web/bundle.mjs';
import { startServer } from '../../web/serve.mjs';

const scratch = mkdtempSync(path.join(os.tmpdir(), 'brickloop-serve-'));
const PAGE = path.join(scratch, 'page');

// A stand-in for the linked program: the bundler only names, copies and compresses its files.
function program(name, wasmText) {
  const folder = path.join(scratch, name);
  mkdirSync(folder, { recursive: true });
  writeFileSync(path.join(folder, 'brickloop.js'), 'var Module;\n'.repeat(200));
  writeFileSync(path.join(folder, 'brickloop.wasm'), wasmText.repeat(500));
  writeFileSync(path.join(folder, 'brickloop.data'), 'level data\n'.repeat(300));
  writeFileSync(path.join(folder, 'brickloop-solver.js'), 'var BrickloopSolver;\n'.repeat(100));
  writeFileSync(path.join(folder, 'brickloop-solver.wasm'), 'solver\n'.repeat(300));
  return folder;
}

const sha = (bytes) => createHash('sha256').update(bytes).digest('hex');

let first;
let server;
before(async () => {
  first = await bundle({ program: program('one', 'wasm one\n'), out: PAGE });
  server = await startServer(PAGE, 0);
});
after(async () => {
  if (server) await server.close();
  rmSync(scratch, { recursive: true, force: true });
});

test('every file but the pages and their worker is named by its content', () => {
  const names = readdirSync(PAGE).filter((n) => !/\.(br|gz)$/.test(n)).sort();
  assert.deepEqual(names.filter((n) => !HASHED_NAME.test(n)), ['editor.html', 'index.html', 'sw.js']);
  for (const name of names.filter((n) => HASHED_NAME.test(n))) {
    const hash = name.match(/\.([0-9a-f]{12})\.[^.]+$/)[1];
    assert.equal(sha(readFileSync(path.join(PAGE, name))).slice(0, 12), hash, name);
  }
  // The page names the hashed files and its build; the worker keeps the page and what it loads.
  const page = readFileSync(path.join(PAGE, 'index.html'), 'utf8');
  assert.ok(page.includes(`content="${first.build}"`), 'the page carries its build');
  for (const logical of ['brickloop.js', 'brickloop.wasm', 'brickloop.data', 'manifest.webmanifest', 'icon-192.png'])
    assert.ok(page.includes(first.names[logical]), `the page names ${first.names[logical]}`);
  assert.ok(!/["']brickloop\.(js|wasm|data)["']/.test(page), 'the page names a file without its hash');
  const worker = readFileSync(path.join(PAGE, 'sw.js'), 'utf8');
  assert.ok(worker.includes(`'${first.build}'`));
  assert.ok(worker.includes(JSON.stringify(first.files)));
  assert.equal(first.files[0], 'index.html');
  // The level editor: its page carries the build and names its script, the script its worker,
  // the worker the solver; the service worker keeps them apart, for when the editor is opened.
  const editor = readFileSync(path.join(PAGE, 'editor.html'), 'utf8');
  assert.ok(editor.includes(`content="${first.build}"`), 'the editor carries its build');
  assert.ok(editor.includes(`src="${first.names['editor.js']}"`), 'the editor names its script');
  assert.ok(readFileSync(path.join(PAGE, first.names['editor.js']), 'utf8').includes(first.names['editor-worker.js']));
  const solverWorker = readFileSync(path.join(PAGE, first.names['editor-worker.js']), 'utf8');
  for (const logical of ['brickloop-solver.js', 'brickloop-solver.wasm'])
    assert.ok(solverWorker.includes(first.names[logical]), `the editor's worker names ${first.names[logical]}`);
  assert.deepEqual(first.later, ['editor.html', ...['editor-worker.js', 'editor.js', 'brickloop-solver.js',
                                                    'brickloop-solver.wasm'].map((n) => first.names[n])]);
  assert.ok(worker.includes(JSON.stringify(first.later)));
  assert.ok(first.later.every((n) => !first.files.includes(n)), 'a player downloads the editor');
  // The manifest names its icons by their hashed names too.
  const manifest = JSON.parse(readFileSync(path.join(PAGE, first.names['manifest.webmanifest']), 'utf8'));
  assert.deepEqual(manifest.icons.map((i) => i.src).sort(),
                   ['icon-192.png', 'icon-512.png', 'icon-maskable-512.png'].map((n) => first.names[n]).sort());
});

test('a build with one byte changed renames that file only, and the old one goes', async () => {
  const out = path.join(scratch, 'page-two');
  await bundle({ program: program('one-again', 'wasm one\n'), out });
  const second = await bundle({ program: program('two', 'wasm twO\n'), out });
  const again = await bundle({ program: program('one-again', 'wasm one\n'), out: path.join(scratch, 'page-again') });
  assert.equal(again.build, first.build, 'the same files make the same build');
  assert.notEqual(second.build, first.build);
  for (const [logical, hashed] of Object.entries(first.names)) {
    if (logical === 'brickloop.wasm') assert.notEqual(second.names[logical], hashed);
    else assert.equal(second.names[logical], hashed, logical);
  }
  const left = readdirSync(out);
  assert.ok(!left.includes(first.names['brickloop.wasm']), 'the old wasm is left behind');
  assert.ok(left.includes(second.names['brickloop.wasm'] + '.br'));
  assert.ok(left.every((n) => !n.startsWith('.')), `half-written files left: ${left}`);
});

async function get(url, headers = {}, method = 'GET') {
  const response = await fetch(url, { headers, method });
  return { response, body: Buffer.from(await response.arrayBuffer()) };
}

// fetch() decodes what it is sent; the raw bytes and their encoding are asked of node's http.
async function raw(url, headers = {}) {
  const http = await import('node:http');
  return new Promise((resolve, reject) => {
    http.get(url, { headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

test('the server sends the compressed copy the browser takes, with the headers a host needs', async () => {
  const page = readFileSync(path.join(PAGE, 'index.html'));
  const wasmName = first.names['brickloop.wasm'];
  const wasm = readFileSync(path.join(PAGE, wasmName));
  // Columns: Accept-Encoding, the encoding sent.
  const cases = [
    ['gzip, deflate, br', 'br'],
    ['br;q=1.0, gzip;q=0.8', 'br'],
    ['gzip', 'gzip'],
    ['br;q=0, gzip', 'gzip'],
    ['identity', undefined],
    [undefined, undefined],
  ];
  for (const [accept, encoding] of cases) {
    for (const [name, bytes] of [['', page], [wasmName, wasm]]) {
      const r = await raw(server.url + name, accept ? { 'accept-encoding': accept } : {});
      assert.equal(r.status, 200);
      assert.equal(r.headers['content-encoding'], encoding, `${name || '/'} for "${accept}"`);
      assert.equal(r.headers.vary, 'Accept-Encoding');
      assert.equal(Number(r.headers['content-length']), r.body.length);
      const decoded = encoding === 'br' ? zlib.brotliDecompressSync(r.body)
                    : encoding === 'gzip' ? zlib.gunzipSync(r.body) : r.body;
      assert.ok(decoded.equals(bytes), `${name || '/'} for "${accept}" decodes to the file`);
    }
  }
  // Caching: a hashed name for good, the page and the worker asked again at every visit.
  const checks = [
    ['', 'no-cache', 'text/html; charset=utf-8'],
    ['sw.js', 'no-cache', 'text/javascript; charset=utf-8'],
    [wasmName, 'public, max-age=31536000, immutable', 'application/wasm'],
    [first.names['manifest.webmanifest'], 'public, max-age=31536000, immutable', 'application/manifest+json; charset=utf-8'],
    [first.names['icon-192.png'], 'public, max-age=31536000, immutable', 'image/png'],
  ];
  for (const [name, cache, type] of checks) {
    const { response } = await get(server.url + name, { 'accept-encoding': 'br' });
    assert.equal(response.headers.get('cache-control'), cache, name);
    assert.equal(response.headers.get('content-type'), type, name);
  }
  // A picture is sent as it is.
  const icon = await raw(server.url + first.names['icon-192.png'], { 'accept-encoding': 'br, gzip' });
  assert.equal(icon.headers['content-encoding'], undefined);
  assert.equal(icon.headers.vary, undefined);
});

test('an unchanged page is a 304, and nothing outside the folder is served', async () => {
  const { response } = await get(server.url, { 'accept-encoding': 'br' });
  const etag = response.headers.get('etag');
  assert.ok(etag);
  const again = await raw(server.url, { 'accept-encoding': 'br', 'if-none-match': etag });
  assert.equal(again.status, 304);
  assert.equal(again.body.length, 0);
  // Another encoding is another ETag: a cache never takes gzip for brotli.
  const gz = await raw(server.url, { 'accept-encoding': 'gzip', 'if-none-match': etag });
  assert.equal(gz.status, 200);
  const head = await get(server.url, {}, 'HEAD');
  assert.equal(head.response.status, 200);
  assert.equal(head.body.length, 0);
  for (const [url, status] of [['.index.html.part', 403], ['missing.js', 404], ['%E0%A4%A', 400]])
    assert.equal((await raw(server.url + url)).status, status, url);
  // A path that climbs out is read inside the folder, where there is no such file.
  for (const url of ['../../../../etc/passwd', '%2e%2e/%2e%2e/%2e%2e/etc/passwd', '..%2f..%2f..%2fetc%2fpasswd'])
    assert.ok([403, 404].includes((await raw(server.url + url)).status), url);
  const post = await fetch(server.url, { method: 'POST', body: 'x' });
  assert.equal(post.status, 405);
});
