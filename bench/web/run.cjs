// Plays the web build's benchmark page (build/web/bench-page, bench/web/WebBench.cpp) in headless
// Chromium and prints its result, one JSON line. Run through bench/web/run, which sets up
// Playwright's library (NODE_PATH) and the browser.
//   node bench/web/run.cjs PAGE_DIR
'use strict';
const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');
const { chromium } = require('playwright-core');

const PAGE_DIR = path.resolve(process.argv[2] || 'build/web/bench-page');
const CHROMIUM = process.env.BRICKLOOP_CHROMIUM || 'chromium';
const TIMEOUT_MS = 15 * 60 * 1000;
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };

// Serves the page's own files, nothing else.
function serve() {
  const files = new Set(fs.readdirSync(PAGE_DIR));
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname.slice(1)) || 'index.html';
    if (!files.has(name)) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(name)] || 'application/octet-stream' });
    fs.createReadStream(path.join(PAGE_DIR, name)).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function main() {
  const server = await serve();
  const args = ['--no-first-run', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--disable-extensions'];
  // Chromium's sandbox refuses to start as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args });
  try {
    const page = await browser.newPage();
    const result = new Promise((resolve, reject) => {
      page.on('console', (m) => {
        const text = m.text();
        if (text.startsWith('brickloop-web-bench ')) resolve(text.slice('brickloop-web-bench '.length));
      });
      page.on('pageerror', (e) => reject(new Error(`the page failed: ${e.message}`)));
      setTimeout(() => reject(new Error('the page gave no result in time')), TIMEOUT_MS);
    });
    await page.goto(`http://127.0.0.1:${server.address().port}/index.html`);
    const line = await result;
    const parsed = JSON.parse(line);
    if (parsed.error) throw new Error(`the benchmark failed: ${parsed.error}`);
    parsed.browser = browser.version();
    process.stdout.write(JSON.stringify(parsed) + '\n');
  } finally {
    await browser.close();
    server.closeAllConnections();
    server.close();
  }
}

// Ends at once either way: the browser's pipes would keep the process waiting.
main().then(
  () => process.exit(0),
  (e) => {
    process.stderr.write(`bench/web/run: ${e.message}\n`);
    process.exit(1);
  });
