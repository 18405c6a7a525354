// Serves the built page folder, for playing and for the browser test: on this machine only
// (127.0.0.1) unless told another address to listen on, such as 0.0.0.0 for a phone on the same
// network. Usage: node web/serve.mjs [FOLDER] [PORT] [HOST]   (PORT 0 takes any free one)
import { createReadStream, promises as fs } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  // The browser compiles the program while it downloads only when it is labelled as such.
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json; charset=utf-8',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
};

/// Starts serving `folder`; resolves to the server and its address ("http://127.0.0.1:PORT/").
export function startServer(folder, port = 0, host = '127.0.0.1') {
  const root = path.resolve(folder);
  const server = http.createServer(async (req, res) => {
    try {
      if (req.method !== 'GET' && req.method !== 'HEAD') {
        res.writeHead(405, { Allow: 'GET, HEAD' }).end();
        return;
      }
      const url = new URL(req.url, 'http://localhost');
      let rel = decodeURIComponent(url.pathname);
      if (rel.endsWith('/')) rel += 'index.html';
      const file = path.resolve(root, '.' + rel);
      // Nothing outside the page folder.
      if (file !== root && !file.startsWith(root + path.sep)) {
        res.writeHead(403).end();
        return;
      }
      const stat = await fs.stat(file).catch(() => null);
      if (!stat || !stat.isFile()) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
        return;
      }
      res.writeHead(200, {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Content-Length': stat.size,
        // A rebuilt page is picked up by a reload.
        'Cache-Control': 'no-cache',
      });
      if (req.method === 'HEAD') {
        res.end();
        return;
      }
      createReadStream(file).pipe(res);
    } catch (e) {
      res.writeHead(400).end();
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      const shown = host === '0.0.0.0' || host === '::' ? 'localhost' : host;
      resolve({ server, url: `http://${shown}:${server.address().port}/` });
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
