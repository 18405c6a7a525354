// Makes the page folder that is served (build/web/page/) from the linked programs (the game's
// brickloop.js, .wasm, .data; the level editor's solver, brickloop-solver.js and .wasm) and the
// pages' own files in web/: every file but the two pages (the game's and the level editor's) and
// the service worker gets its content's hash in its name, so a host may keep it for good and a
// new build never meets an old file under the same name; the pages, the manifest, the editor's
// scripts and the worker name the hashed files, and the worker carries the build's id and its
// lists of files. Each file that compresses also gets a .br and a .gz beside it for the server
// to send as they are.
// Usage: node web/bundle.mjs PROGRAM-FOLDER PAGE-FOLDER
import { createHash } from 'node:crypto';
import { promises as fs } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const WEB_DIR = path.dirname(fileURLToPath(import.meta.url));

/// The pages and their worker keep their names: the browser asks for them by name at every visit.
export const PAGE = 'index.html';
export const EDITOR = 'editor.html';
export const WORKER = 'sw.js';
/// A hashed name: "brickloop.0123456789ab.wasm".
export const HASHED_NAME = /\.[0-9a-f]{12}\.[0-9a-z]+$/;
/// What is sent compressed; pictures are compressed already.
const COMPRESSED = new Set(['.html', '.js', '.wasm', '.data', '.webmanifest', '.json']);
/// The page's icon on a browser tab and a home screen; the larger ones matter only to an
/// installing browser, which fetches them itself.
const PAGE_ICON = 'icon-192.png';
/// The level editor's solver, linked apart from the game (app/web/SolverModule.cpp), and the
/// editor's scripts in web/: the page's script, then the worker that runs the solver.
const EDITOR_PROGRAM = ['brickloop-solver.js', 'brickloop-solver.wasm'];
const EDITOR_SCRIPTS = ['editor-worker.js', 'editor.js'];

function hashOf(bytes) {
  return createHash('sha256').update(bytes).digest('hex').slice(0, 12);
}

function hashedName(name, bytes) {
  const ext = path.extname(name);
  return `${name.slice(0, -ext.length)}.${hashOf(bytes)}${ext}`;
}

// Every quoted mention of a file's own name in a text of the page becomes its hashed name.
function rename(text, names) {
  for (const [name, hashed] of names) {
    for (const q of ['"', "'"]) text = text.split(q + name + q).join(q + hashed + q);
  }
  return text;
}

function replaceOnce(text, token, value, file) {
  if (!text.includes(token)) throw new Error(`${file}: no ${token} to fill in`);
  return text.split(token).join(value);
}

// Written whole under another name first: a server serving the folder during a build never
// sends half a file.
async function writeFile(file, bytes) {
  const temporary = path.join(path.dirname(file), `.${path.basename(file)}.part`);
  await fs.writeFile(temporary, bytes);
  await fs.rename(temporary, file);
}

async function writeCompressed(file, bytes) {
  const text = path.extname(file) !== '.wasm' && path.extname(file) !== '.data';
  const br = zlib.brotliCompressSync(bytes, {
    params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
      [zlib.constants.BROTLI_PARAM_MODE]: text ? zlib.constants.BROTLI_MODE_TEXT : zlib.constants.BROTLI_MODE_GENERIC,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
    },
  });
  await writeFile(file + '.br', br);
  await writeFile(file + '.gz', zlib.gzipSync(bytes, { level: 9 }));
}

async function exists(file) {
  return fs.stat(file).then(() => true, () => false);
}

/// Writes the page folder `out` from the linked program in `program` and the page's sources in
/// `source` (web/). Returns the build's id and the names of the files it is made of.
export async function bundle({ program, out, source = WEB_DIR }) {
  await fs.mkdir(out, { recursive: true });
  const written = new Set();
  const names = new Map();

  // Hashed files first, so the page that names them never comes before them.
  async function putHashed(name, bytes) {
    const hashed = hashedName(name, bytes);
    names.set(name, hashed);
    const file = path.join(out, hashed);
    written.add(hashed);
    const compressed = COMPRESSED.has(path.extname(name));
    if (compressed) written.add(hashed + '.br').add(hashed + '.gz');
    // The same name is the same bytes: what a previous build wrote is kept.
    if (await exists(file) && (!compressed || (await exists(file + '.br') && await exists(file + '.gz')))) return;
    if (compressed) await writeCompressed(file, bytes);
    await writeFile(file, bytes);
  }
  for (const name of ['brickloop.js', 'brickloop.wasm', 'brickloop.data', ...EDITOR_PROGRAM])
    await putHashed(name, await fs.readFile(path.join(program, name)));
  // The editor's scripts, each after the files it names.
  for (const name of EDITOR_SCRIPTS)
    await putHashed(name, Buffer.from(rename(await fs.readFile(path.join(source, name), 'utf8'), names)));
  for (const name of ['icon-192.png', 'icon-512.png', 'icon-maskable-512.png'])
    await putHashed(name, await fs.readFile(path.join(source, 'icons', name)));
  const manifest = rename(await fs.readFile(path.join(source, 'manifest.webmanifest'), 'utf8'), names);
  JSON.parse(manifest);
  await putHashed('manifest.webmanifest', Buffer.from(manifest));

  // The build's id: the hashed names and the pages.
  let page = rename(await fs.readFile(path.join(source, PAGE), 'utf8'), names);
  let editor = rename(await fs.readFile(path.join(source, EDITOR), 'utf8'), names);
  const build = hashOf([...names.values()].sort().join('\n') + '\n' + page + '\n' + editor);
  page = replaceOnce(page, '__BRICKLOOP_BUILD__', build, PAGE);
  editor = replaceOnce(editor, '__BRICKLOOP_BUILD__', build, EDITOR);
  const wasmBytes = (await fs.stat(path.join(program, 'brickloop.wasm'))).size;
  page = replaceOnce(page, '{"__BRICKLOOP_PROGRAM__": 0}', JSON.stringify({
    js: names.get('brickloop.js'), wasm: names.get('brickloop.wasm'), data: names.get('brickloop.data'), wasmBytes,
  }), PAGE);
  // What the worker keeps: the page and what it loads itself when it installs; the editor and
  // what it loads once the editor is opened (a player never downloads the editor).
  const files = [PAGE, ...['manifest.webmanifest', 'brickloop.js', 'brickloop.wasm', 'brickloop.data', PAGE_ICON].map((n) => names.get(n))];
  const later = [EDITOR, ...[...EDITOR_SCRIPTS, ...EDITOR_PROGRAM].map((n) => names.get(n))];
  let worker = await fs.readFile(path.join(source, WORKER), 'utf8');
  worker = replaceOnce(worker, '__BRICKLOOP_BUILD__', build, WORKER);
  worker = replaceOnce(worker, '["__BRICKLOOP_FILES__"]', JSON.stringify(files), WORKER);
  worker = replaceOnce(worker, '["__BRICKLOOP_LATER_FILES__"]', JSON.stringify(later), WORKER);

  // The pages before their worker: a new worker checks that a page it caches is of its build.
  for (const [name, text] of [[PAGE, page], [EDITOR, editor], [WORKER, worker]]) {
    const bytes = Buffer.from(text);
    await writeCompressed(path.join(out, name), bytes);
    await writeFile(path.join(out, name), bytes);
    written.add(name).add(name + '.br').add(name + '.gz');
  }

  // What earlier builds left goes: the folder is what a host should serve, and only that.
  for (const entry of await fs.readdir(out, { withFileTypes: true }))
    if (entry.isFile() && !written.has(entry.name)) await fs.unlink(path.join(out, entry.name));
  return { build, files, later, names: Object.fromEntries(names) };
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [program, out] = process.argv.slice(2);
  if (!program || !out) {
    console.error('usage: node web/bundle.mjs PROGRAM-FOLDER PAGE-FOLDER');
    process.exit(2);
  }
  bundle({ program, out }).then(
    async ({ build, names }) => {
      const size = async (files) => {
        let raw = 0, br = 0;
        for (const name of files) {
          raw += (await fs.stat(path.join(out, name))).size;
          br += (await fs.stat(path.join(out, name + '.br'))).size;
        }
        return `${raw} bytes, ${br} with brotli`;
      };
      const game = await size([PAGE, ...['brickloop.js', 'brickloop.wasm', 'brickloop.data'].map((n) => names[n])]);
      const editor = await size([EDITOR, ...[...EDITOR_SCRIPTS, ...EDITOR_PROGRAM].map((n) => names[n])]);
      console.log(`web/bundle.mjs: build ${build} in ${out}: the game ${game}; the editor ${editor}`);
    },
    (e) => {
      console.error(`web/bundle.mjs: ${e.message}`);
      process.exit(1);
    },
  );
}
