// The level editor's solver, away from the page's own thread: a search that runs long never
// holds up a stroke of the brush. It runs the game's own level parser, solver and level links,
// compiled apart from the game (app/web/SolverModule.cpp); web/bundle.mjs names the files.
// Asked {id, op, ...}, it answers {id, result, ms}: result is the module's JSON answer, ms the
// time the call took here.
'use strict';

importScripts('brickloop-solver.js');

const solver = self.BrickloopSolver({
  locateFile: (path) => (/\.wasm$/.test(path) ? 'brickloop-solver.wasm' : path),
}).then((module) => {
  self.postMessage({ ready: true });
  return module;
}, (e) => {
  self.postMessage({ failed: String(e && e.message ? e.message : e) });
  throw e;
});

const OPS = {
  prove: (m, a) => m.ccall('brickloop_prove', 'string', ['string', 'string', 'number'], [a.text, a.name || 'level', a.maxStates]),
  link: (m, a) => m.ccall('brickloop_level_link', 'string', ['string'], [a.text]),
  openLink: (m, a) => m.ccall('brickloop_open_link', 'string', ['string'], [a.link]),
};

self.onmessage = (event) => {
  const ask = event.data;
  solver.then((module) => {
    const started = performance.now();
    let result;
    try {
      result = JSON.parse(OPS[ask.op](module, ask));
    } catch (e) {
      result = { ok: false, error: `the solver stopped: ${e && e.message ? e.message : e}` };
    }
    self.postMessage({ id: ask.id, result, ms: performance.now() - started });
  }, (e) => self.postMessage({ id: ask.id, result: { ok: false, error: `the solver could not start: ${e}` }, ms: 0 }));
};
