// Serves the built page folder as a static host should, for playing and for the browser test:
// the .br or .gz copy web/bundle.mjs made when the browser takes it (Content-Encoding, and Vary so
// no cache hands one to a browser that cannot read it), hashed names cached for good, the page
// and its worker asked again at every visit (ETag: a 304 when unchanged). On this machine only
// (127.0.0.1) unless told another address to listen on, such as 0.0.0.0 for a phone on the same
// network. Usage: node web/serve.mjs [FOLDER] [PORT] [HOST]   (PORT 0 takes any free one)
import { createReadStream, promises as fs } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { HASHED_NAME } from './bundle.mjs';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  // The browser compiles the program while it downloads only when it is labelled as such.
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json; charset=utf-8',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
};

/// Cache-Control of a file: a hashed name never changes its bytes; any other name may.
export function cacheControl(name) {
  return HASHED_NAME.test(name) ? 'public, max-age=31536000, immutable' : 'no-cache';
}

// The encodings the browser accepts, from its Accept-Encoding ("gzip, deflate, br;q=0.9").
function accepted(header) {
  const ok = new Set();
  for (const part of String(header || '').split(',')) {
    const [token, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (token && !(q && Number(q.slice(2)) === 0)) ok.add(token);
  }
  return ok;
}

async function fileStat(file) {
  const stat = await fs.stat(file).catch(() => null);
  return stat && stat.isFile() ? stat : null;
}

/// Starts serving `folder`; resolves to the server, its address ("http://127.0.0.1:PORT/") and
/// close(), which also drops the connections the browser keeps open. `onRequest`, when given,
/// hears of every answer: {method, path, status, encoding, bytes}.
export function startServer(folder, port = 0, host = '127.0.0.1', { onRequest } = {}) {
  const root = path.resolve(folder);
  const server = http.createServer(async (req, res) => {
    let rel = '';
    const answer = (status, headers, encoding = null, bytes = 0) => {
      res.writeHead(status, headers);
      if (onRequest) onRequest({ method: req.method, path: rel, status, encoding, bytes });
    };
    try {
      if (req.method !== 'GET' && req.method !== 'HEAD') {
        answer(405, { Allow: 'GET, HEAD' });
        res.end();
        return;
      }
      rel = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
      if (rel.endsWith('/')) rel += 'index.html';
      const file = path.resolve(root, '.' + rel);
      // Nothing outside the page folder, and no file a build is still writing (".name.part").
      if (!file.startsWith(root + path.sep) || path.basename(file).startsWith('.')) {
        answer(403, {});
        res.end();
        return;
      }
      const stat = await fileStat(file);
      if (!stat) {
        answer(404, { 'Content-Type': 'text/plain' });
        res.end('not found\n');
        return;
      }
      const headers = {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': cacheControl(path.basename(file)),
        'X-Content-Type-Options': 'nosniff',
      };
      let sent = file, sentStat = stat, encoding = null;
      const br = await fileStat(file + '.br');
      const gz = await fileStat(file + '.gz');
      if (br || gz) {
        headers.Vary = 'Accept-Encoding';
        const ok = accepted(req.headers['accept-encoding']);
        if (br && ok.has('br')) [sent, sentStat, encoding] = [file + '.br', br, 'br'];
        else if (gz && ok.has('gzip')) [sent, sentStat, encoding] = [file + '.gz', gz, 'gzip'];
        if (encoding) headers['Content-Encoding'] = encoding;
      }
      const etag = `"${sentStat.size.toString(16)}-${Math.floor(sentStat.mtimeMs).toString(16)}${encoding ? '-' + encoding : ''}"`;
      headers.ETag = etag;
      const asked = String(req.headers['if-none-match'] || '').split(',').map((t) => t.trim().replace(/^W\//, ''));
      if (asked.includes(etag)) {
        answer(304, headers, encoding);
        res.end();
        return;
      }
      headers['Content-Length'] = sentStat.size;
      answer(200, headers, encoding, req.method === 'HEAD' ? 0 : sentStat.size);
      if (req.method === 'HEAD') {
        res.end();
        return;
      }
      createReadStream(sent).pipe(res);
    } catch (e) {
      if (!res.headersSent) answer(400, {});
      res.end();
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      const shown = host === '0.0.0.0' || host === '::' ? 'localhost' : host;
      const close = () => new Promise((done) => {
        server.close(() => done());
        server.closeAllConnections();
      });
      resolve({ server, url: `http://${shown}:${server.address().port}/`, close });
    });
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const folder = process.argv[2] || 'build/web/page';
  const port = Number(process.argv[3] ?? 8080);
  const host = process.argv[4] || '127.0.0.1';
  startServer(folder, port, host).then(
    ({ url }) => {
      console.log(`brickloop: serving ${folder} at ${url}`);
      if (host === '0.0.0.0' || host === '::')
        console.log("  on a phone in the same network, open this machine's address with that port");
      console.log('  Ctrl-C stops the server');
    },
    (e) => {
      console.error(`brickloop: cannot serve on port ${port}: ${e.message}`);
      process.exit(1);
    },
  );
}
