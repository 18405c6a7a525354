// The level editor (editor.html): a level painted cell by cell, proven by the game's own solver
// as it changes (in a worker, web/editor-worker.js), played in the game itself, saved as a level
// file and shared as a link. The rules of the game live only in the solver: this page knows the
// level file's characters and nothing of what a swipe does.
(function () {
  'use strict';

  // The level file format's limits (game/content/LevelFile.h).
  var MAX_SIDE = 40;
  var MIN_BRICKS = 1;
  var MAX_BRICKS = 99;
  // Positions the live proof may search: every shipped level needs a few hundred at most; a
  // wide-open map could need millions, and is told the search stopped instead.
  var MAX_STATES = 200000;
  var STORE = 'brickloop-editor-level';
  var COLOURS = {
    floor: ['#9ad47a', '#86c466'], obstacle: '#8a8f9e', sea: '#3aa7d9', wall: '#c9503a', wallLine: '#9e3b29',
    laid: '#e8644a', laidLine: '#b84a35', tower: '#f29b38', character: '#2d3142',
    balls: ['#ff4d6d', '#ffd23f', '#3bceac', '#4d96ff'],
  };
  var ARROWS = { N: '\u2191', E: '\u2192', S: '\u2193', W: '\u2190' };
  var DIRECTIONS = { N: 'North', E: 'East', S: 'South', W: 'West' };

  var $ = function (id) { return document.getElementById(id); };
  var canvas = $('map');
  var g = canvas.getContext('2d');

  // ---- The level: title, bricks and the map's rows, as the file writes them. ----

  // A room of floor walled in by obstacles on the sea: solvable as it is, a start to paint on.
  function newLevel() {
    var rows = [];
    for (var r = 0; r < 9; ++r) {
      var row = '';
      for (var c = 0; c < 9; ++c) {
        var ring = Math.min(r, c, 8 - r, 8 - c);
        row += ring === 0 ? '~' : ring === 1 ? '#' : r === 4 && c === 4 ? 'S' : '.';
      }
      rows.push(row);
    }
    return { title: 'New level', bricks: 20, rows: rows };
  }

  function fileText(level) {
    return 'title ' + level.title + '\nbricks ' + level.bricks + '\nmap\n' + level.rows.join('\n') + '\n';
  }

  function copyOf(level) {
    return { title: level.title, bricks: level.bricks, rows: level.rows.slice() };
  }

  function same(a, b) {
    return a.title === b.title && a.bricks === b.bricks && a.rows.join('\n') === b.rows.join('\n');
  }

  var level = newLevel();

  // ---- Undo and redo: a copy of the level before each edit. A stroke of the brush is one edit;
  // so are the keystrokes of one title, and quick clicks of one button. ----

  var undoStack = [];
  var redoStack = [];
  var lastEdit = { kind: null, at: 0 };

  function edit(kind, change) {
    var before = copyOf(level);
    change();
    if (same(before, level)) return;
    var now = Date.now();
    var merge = kind && kind === lastEdit.kind && now - lastEdit.at < 1500;
    if (!merge) undoStack.push(before);
    if (undoStack.length > 500) undoStack.shift();
    redoStack = [];
    lastEdit = { kind: kind, at: now };
    changed();
  }

  function undo() {
    if (!undoStack.length) return;
    redoStack.push(copyOf(level));
    level = undoStack.pop();
    lastEdit = { kind: null, at: 0 };
    changed();
  }

  function redo() {
    if (!redoStack.length) return;
    undoStack.push(copyOf(level));
    level = redoStack.pop();
    lastEdit = { kind: null, at: 0 };
    changed();
  }

  function changed() {
    showLevel();
    draw();
    keep();
    prove();
  }

  // The level as it stands, kept for the next visit even while the game would refuse it.
  function keep() {
    try {
      localStorage.setItem(STORE, JSON.stringify(level));
    } catch (e) {}
  }

  // A kept level, if it still has the shape of one (the solver says whether it is one).
  function kept() {
    try {
      var l = JSON.parse(localStorage.getItem(STORE));
      var ok = l && typeof l.title === 'string' && Number.isInteger(l.bricks) && Array.isArray(l.rows) &&
        l.rows.length >= 1 && l.rows.length <= MAX_SIDE && l.rows.every(function (row) {
          return typeof row === 'string' && row.length === l.rows[0].length && row.length >= 1 &&
            row.length <= MAX_SIDE && /^[.#~SW]+$/.test(row);
        });
      return ok ? { title: l.title, bricks: Math.max(MIN_BRICKS, Math.min(MAX_BRICKS, l.bricks)), rows: l.rows } : null;
    } catch (e) {
      return null;
    }
  }

  // ---- The solver, in its worker. ----

  var worker = null;
  var asked = 0;
  var answers = {};
  var solverReady = false;
  var solverFailed = null;

  function startSolver() {
    worker = new Worker('editor-worker.js');
    worker.onmessage = function (e) {
      var m = e.data;
      if (m.ready) {
        solverReady = true;
        api.ready = true;
        document.documentElement.setAttribute('data-ready', 'true');
        return;
      }
      if (m.failed) {
        solverFailed = m.failed;
        showProof();
        return;
      }
      var done = answers[m.id];
      delete answers[m.id];
      if (done) done(m);
    };
    worker.onerror = function (e) {
      solverFailed = e.message || 'the solver could not be loaded';
      showProof();
    };
  }

  function ask(op, args) {
    return new Promise(function (resolve) {
      var id = ++asked;
      answers[id] = resolve;
      args.id = id;
      args.op = op;
      worker.postMessage(args);
    });
  }

  // The live proof: one search at a time; edits made while it runs are proven together after it.
  var proof = null;        // the last answer, for `provenText`
  var provenText = null;
  var proving = null;      // the text being proven
  var slow = false;        // it takes long enough to say so
  var slowTimer = 0;

  function prove() {
    var text = fileText(level);
    if (proving !== null || text === provenText) return;
    proving = text;
    var started = performance.now();
    clearTimeout(slowTimer);
    slowTimer = setTimeout(function () {
      slow = true;
      showProof();
    }, 150);
    ask('prove', { text: text, name: 'level', maxStates: MAX_STATES }).then(function (m) {
      proving = null;
      slow = false;
      clearTimeout(slowTimer);
      proof = m.result;
      proof.workerMs = m.ms;
      proof.answerMs = performance.now() - started;
      provenText = text;
      api.proofs++;
      api.proof = proof;
      clampView();
      showProof();
      draw();
      prove();
    });
  }

  function current() {
    return proof && provenText === fileText(level) ? proof : null;
  }

  // ---- The map on the canvas. ----

  var cell = 24;           // CSS pixels a cell
  var hover = -1;
  var view = { mode: null, step: 0 };  // null, 'solution' or 'deadEnd'

  function width() { return level.rows[0].length; }
  function height() { return level.rows.length; }

  function fit() {
    var stage = $('stage');
    var style = getComputedStyle(stage);
    var padX = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
    var padY = parseFloat(style.paddingTop) + parseFloat(style.paddingBottom);
    var wide = window.matchMedia('(min-width: 900px)').matches;
    var roomX = stage.clientWidth - padX;
    var roomY = wide ? stage.clientHeight - padY : Math.max(200, window.innerHeight * 0.58);
    cell = Math.max(6, Math.min(46, Math.floor(Math.min(roomX / width(), roomY / height()))));
    var ratio = Math.min(window.devicePixelRatio || 1, 3);
    var w = cell * width(), h = cell * height();
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
    if (canvas.width !== Math.round(w * ratio) || canvas.height !== Math.round(h * ratio)) {
      canvas.width = Math.round(w * ratio);
      canvas.height = Math.round(h * ratio);
    }
    g.setTransform(canvas.width / w, 0, 0, canvas.height / h, 0, 0);
  }

  function roundRect(x, y, w, h, r) {
    g.beginPath();
    g.moveTo(x + r, y);
    g.arcTo(x + w, y, x + w, y + h, r);
    g.arcTo(x + w, y + h, x, y + h, r);
    g.arcTo(x, y + h, x, y, r);
    g.arcTo(x, y, x + w, y, r);
    g.closePath();
  }

  function brick(x, y, s, fill, line, glow) {
    var m = Math.max(1, s * 0.07);
    roundRect(x + m, y + m, s - 2 * m, s - 2 * m, s * 0.1);
    g.fillStyle = fill;
    g.fill();
    g.strokeStyle = line;
    g.lineWidth = Math.max(1, s * 0.06);
    g.beginPath();
    g.moveTo(x + m, y + s / 2);
    g.lineTo(x + s - m, y + s / 2);
    g.moveTo(x + s * 0.5, y + m);
    g.lineTo(x + s * 0.5, y + s / 2);
    g.moveTo(x + s * 0.25, y + s / 2);
    g.lineTo(x + s * 0.25, y + s - m);
    g.moveTo(x + s * 0.75, y + s / 2);
    g.lineTo(x + s * 0.75, y + s - m);
    g.stroke();
    if (glow) {
      roundRect(x + m, y + m, s - 2 * m, s - 2 * m, s * 0.1);
      g.strokeStyle = 'rgba(255,255,255,0.9)';
      g.lineWidth = Math.max(1.5, s * 0.08);
      g.stroke();
    }
  }

  function character(x, y, s, label) {
    var cx = x + s / 2, cy = y + s / 2;
    g.beginPath();
    g.arc(cx, cy, s * 0.34, 0, Math.PI * 2);
    g.fillStyle = COLOURS.tower;
    g.fill();
    g.beginPath();
    g.arc(cx, cy, s * 0.25, 0, Math.PI * 2);
    g.fillStyle = COLOURS.character;
    g.fill();
    if (label !== undefined && s >= 16) {
      g.fillStyle = '#fff';
      g.font = '700 ' + Math.round(s * 0.3) + 'px system-ui, sans-serif';
      g.textAlign = 'center';
      g.textBaseline = 'middle';
      g.fillText(String(label), cx, cy + s * 0.01);
    }
  }

  function drawCell(c, r, ch) {
    var s = cell, x = c * s, y = r * s;
    if (ch === '~') {
      g.fillStyle = COLOURS.sea;
      g.fillRect(x, y, s, s);
      if (s >= 14) {
        g.strokeStyle = 'rgba(255,255,255,0.16)';
        g.lineWidth = Math.max(1, s * 0.05);
        g.beginPath();
        g.moveTo(x + s * 0.2, y + s * 0.55);
        g.quadraticCurveTo(x + s * 0.35, y + s * 0.4, x + s * 0.5, y + s * 0.55);
        g.quadraticCurveTo(x + s * 0.65, y + s * 0.7, x + s * 0.8, y + s * 0.55);
        g.stroke();
      }
      return;
    }
    g.fillStyle = COLOURS.floor[(r + c) % 2];
    g.fillRect(x, y, s, s);
    if (ch === '#') {
      var m = Math.max(1, s * 0.06);
      roundRect(x + m, y + m, s - 2 * m, s - 2 * m, s * 0.14);
      g.fillStyle = COLOURS.obstacle;
      g.fill();
      g.fillStyle = 'rgba(255,255,255,0.22)';
      g.fillRect(x + m * 2, y + m * 2, s - 4 * m, Math.max(1, s * 0.12));
      g.fillStyle = 'rgba(0,0,0,0.2)';
      g.fillRect(x + m * 2, y + s - m * 2 - s * 0.12, s - 4 * m, Math.max(1, s * 0.12));
    } else if (ch === 'W') {
      brick(x, y, s, COLOURS.wall, COLOURS.wallLine, false);
    } else if (ch === 'S') {
      character(x, y, s);
    }
  }

  function centre(index, w) {
    return [(index % w + 0.5) * cell, (Math.floor(index / w) + 0.5) * cell];
  }

  function arrow(from, to, w) {
    var a = centre(from, w), b = centre(to, w);
    var dx = b[0] - a[0], dy = b[1] - a[1], length = Math.hypot(dx, dy);
    if (length < 1) return;
    var ux = dx / length, uy = dy / length, head = cell * 0.35;
    g.strokeStyle = 'rgba(255,255,255,0.92)';
    g.fillStyle = 'rgba(255,255,255,0.92)';
    g.lineWidth = Math.max(2, cell * 0.12);
    g.lineCap = 'round';
    g.beginPath();
    g.moveTo(a[0], a[1]);
    g.lineTo(b[0] - ux * head, b[1] - uy * head);
    g.stroke();
    g.beginPath();
    g.moveTo(b[0], b[1]);
    g.lineTo(b[0] - ux * head - uy * head * 0.6, b[1] - uy * head + ux * head * 0.6);
    g.lineTo(b[0] - ux * head + uy * head * 0.6, b[1] - uy * head - ux * head * 0.6);
    g.closePath();
    g.fill();
    g.lineCap = 'butt';
  }

  // The line shown on the map: of the last proof, while the map it was made for has the size
  // this one has (a stroke of the brush goes on drawing it).
  function steps() {
    var p = proof;
    if (!p || !p.ok || !view.mode || p.width !== width() || p.height !== height()) return null;
    return view.mode === 'deadEnd' ? p.deadEndSteps : p.steps;
  }

  function draw() {
    fit();
    var w = width(), h = height(), s = cell;
    g.clearRect(0, 0, w * s, h * s);
    var line = steps();
    var shown = line && view.step > 0 ? line.slice(0, view.step) : [];
    var moved = shown.length > 0;
    for (var r = 0; r < h; ++r)
      for (var c = 0; c < w; ++c) {
        var ch = level.rows[r][c];
        drawCell(c, r, ch === 'S' && line ? '.' : ch);
      }
    if (line) {
      var p = proof;
      var last = shown.length ? shown[shown.length - 1] : null;
      // The balls' region, under the bricks.
      if (last && last.pour) {
        g.fillStyle = 'rgba(255, 201, 60, 0.42)';
        last.pour.region.forEach(function (i) { g.fillRect((i % w) * s, Math.floor(i / w) * s, s, s); });
      }
      shown.forEach(function (step, k) {
        step.laid.forEach(function (i) {
          brick((i % w) * s, Math.floor(i / w) * s, s, COLOURS.laid, COLOURS.laidLine, k === shown.length - 1);
        });
      });
      if (last) arrow(last.from, last.to, w);
      var start = level.rows.join('').indexOf('S');
      var at = last ? last.to : start;
      if (moved) {
        var sc = centre(start, w);
        g.strokeStyle = 'rgba(45,49,66,0.55)';
        g.lineWidth = Math.max(1.5, s * 0.07);
        g.setLineDash([s * 0.12, s * 0.1]);
        g.beginPath();
        g.arc(sc[0], sc[1], s * 0.3, 0, Math.PI * 2);
        g.stroke();
        g.setLineDash([]);
      }
      if (at >= 0) character((at % w) * s, Math.floor(at / w) * s, s, last ? last.bricksLeft : p.bricks);
      if (view.mode === 'deadEnd' && last && view.step === line.length) {
        var dc = centre(at, w);
        g.strokeStyle = '#ff6b6b';
        g.lineWidth = Math.max(2, s * 0.1);
        g.beginPath();
        g.arc(dc[0], dc[1], s * 0.46, 0, Math.PI * 2);
        g.stroke();
      }
      if (last && last.pour) {
        var px = (last.pour.column + 0.5) * s, py = (last.pour.row + 0.5) * s;
        if (last.pour.inside) {
          [[-0.18, 0.08], [0.18, 0.08], [0, -0.2]].forEach(function (o, k) {
            g.beginPath();
            g.arc(px + o[0] * s, py + o[1] * s, s * 0.15, 0, Math.PI * 2);
            g.fillStyle = COLOURS.balls[k];
            g.fill();
            g.strokeStyle = 'rgba(0,0,0,0.25)';
            g.lineWidth = 1;
            g.stroke();
          });
        } else {
          g.strokeStyle = '#ff6b6b';
          g.lineWidth = Math.max(2, s * 0.1);
          g.beginPath();
          g.moveTo(px - s * 0.25, py - s * 0.25);
          g.lineTo(px + s * 0.25, py + s * 0.25);
          g.moveTo(px + s * 0.25, py - s * 0.25);
          g.lineTo(px - s * 0.25, py + s * 0.25);
          g.stroke();
        }
      }
    }
    // The grid, faint.
    if (s >= 10) {
      g.strokeStyle = 'rgba(0,0,0,0.1)';
      g.lineWidth = 1;
      g.beginPath();
      for (var x = 1; x < w; ++x) {
        g.moveTo(x * s + 0.5, 0);
        g.lineTo(x * s + 0.5, h * s);
      }
      for (var y = 1; y < h; ++y) {
        g.moveTo(0, y * s + 0.5);
        g.lineTo(w * s, y * s + 0.5);
      }
      g.stroke();
    }
    if (hover >= 0 && hover < w * h && !stroke) {
      g.strokeStyle = 'rgba(255,255,255,0.85)';
      g.lineWidth = 2;
      g.strokeRect((hover % w) * s + 1, Math.floor(hover / w) * s + 1, s - 2, s - 2);
    }
  }

  // ---- Painting. ----

  var tool = '#';
  var stroke = null;  // {id, paint, last}

  function cellAt(e) {
    var box = canvas.getBoundingClientRect();
    var c = Math.floor((e.clientX - box.left) / cell), r = Math.floor((e.clientY - box.top) / cell);
    if (c < 0 || r < 0 || c >= width() || r >= height()) return -1;
    return r * width() + c;
  }

  function setCell(i, ch) {
    var w = width(), r = Math.floor(i / w), c = i % w;
    var row = level.rows[r];
    if (row[c] === ch) return;
    // The start is moved, never painted over: a map keeps its one start.
    if (row[c] === 'S') return;
    if (ch === 'S') {
      for (var k = 0; k < level.rows.length; ++k) level.rows[k] = level.rows[k].replace('S', '.');
      row = level.rows[r];
    }
    level.rows[r] = row.slice(0, c) + ch + row.slice(c + 1);
  }

  // Every cell on the line between two cells: a quick drag skips none.
  function paintLine(from, to, ch) {
    var w = width();
    var x0 = from % w, y0 = Math.floor(from / w), x1 = to % w, y1 = Math.floor(to / w);
    var n = Math.max(Math.abs(x1 - x0), Math.abs(y1 - y0));
    for (var k = 0; k <= n; ++k) {
      var t = n === 0 ? 0 : k / n;
      setCell(Math.round(y0 + (y1 - y0) * t) * w + Math.round(x0 + (x1 - x0) * t), ch);
    }
  }

  canvas.addEventListener('pointerdown', function (e) {
    if (stroke || (e.button !== 0 && e.button !== 2)) return;
    var i = cellAt(e);
    if (i < 0) return;
    e.preventDefault();
    canvas.setPointerCapture(e.pointerId);
    var paint = e.button === 2 ? '.' : tool;
    stroke = { id: e.pointerId, paint: paint, last: i, before: copyOf(level) };
    setCell(i, paint);
    draw();
  });
  canvas.addEventListener('pointermove', function (e) {
    var i = cellAt(e);
    if (!stroke) {
      if (e.pointerType === 'mouse' && i !== hover) {
        hover = i;
        draw();
      }
      return;
    }
    if (e.pointerId !== stroke.id || i < 0 || i === stroke.last) return;
    if (stroke.paint === 'S') setCell(i, 'S');
    else paintLine(stroke.last, i, stroke.paint);
    stroke.last = i;
    draw();
    prove();
  });
  function endStroke(e) {
    if (!stroke || e.pointerId !== stroke.id) return;
    var before = stroke.before;
    stroke = null;
    if (!same(before, level)) {
      undoStack.push(before);
      redoStack = [];
      lastEdit = { kind: null, at: 0 };
    }
    changed();
  }
  canvas.addEventListener('pointerup', endStroke);
  canvas.addEventListener('pointercancel', endStroke);
  canvas.addEventListener('pointerleave', function () {
    if (hover >= 0 && !stroke) {
      hover = -1;
      draw();
    }
  });
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  function chooseTool(ch) {
    tool = ch;
    document.querySelectorAll('.tool').forEach(function (b) {
      b.setAttribute('aria-checked', String(b.dataset.cell === ch));
    });
  }
  document.querySelectorAll('.tool').forEach(function (b) {
    b.addEventListener('click', function () { chooseTool(b.dataset.cell); });
  });

  // ---- Title, bricks, size. ----

  var titleInput = $('title');
  var bricksInput = $('bricks');

  titleInput.addEventListener('input', function () {
    edit('title', function () { level.title = titleInput.value; });
  });
  function setBricks(n, kind) {
    if (!isFinite(n)) return;
    n = Math.max(MIN_BRICKS, Math.min(MAX_BRICKS, Math.round(n)));
    edit(kind, function () { level.bricks = n; });
    showLevel();
  }
  bricksInput.addEventListener('change', function () { setBricks(parseInt(bricksInput.value, 10), 'bricks'); });
  $('bricks-less').addEventListener('click', function () { setBricks(level.bricks - 1, 'bricks'); });
  $('bricks-more').addEventListener('click', function () { setBricks(level.bricks + 1, 'bricks'); });

  // A side grows by a copy of its edge (the start left behind) or loses its edge.
  function resize(side, grow) {
    edit(null, function () {
      var rows = level.rows, w = width(), h = height();
      var vertical = side === 'N' || side === 'S';
      if (grow > 0 && (vertical ? h : w) >= MAX_SIDE) return;
      if (grow < 0 && (vertical ? h : w) <= 1) return;
      var plain = function (s) { return s.replace('S', '.'); };
      if (side === 'N') level.rows = grow > 0 ? [plain(rows[0])].concat(rows) : rows.slice(1);
      if (side === 'S') level.rows = grow > 0 ? rows.concat([plain(rows[h - 1])]) : rows.slice(0, h - 1);
      if (side === 'W') level.rows = rows.map(function (row) { return grow > 0 ? plain(row[0]) + row : row.slice(1); });
      if (side === 'E') level.rows = rows.map(function (row) { return grow > 0 ? row + plain(row[w - 1]) : row.slice(0, w - 1); });
    });
  }
  document.querySelectorAll('.side').forEach(function (box) {
    box.querySelectorAll('button').forEach(function (b) {
      b.addEventListener('click', function () { resize(box.dataset.side, Number(b.dataset.grow)); });
    });
  });

  function showLevel() {
    if (document.activeElement !== titleInput && titleInput.value !== level.title) titleInput.value = level.title;
    if (document.activeElement !== bricksInput || String(level.bricks) !== bricksInput.value) bricksInput.value = level.bricks;
    $('bricks-less').disabled = level.bricks <= MIN_BRICKS;
    $('bricks-more').disabled = level.bricks >= MAX_BRICKS;
    $('dims').textContent = width() + ' \u00d7 ' + height();
    document.querySelectorAll('.side').forEach(function (box) {
      var n = box.dataset.side === 'N' || box.dataset.side === 'S' ? height() : width();
      box.querySelector('[data-grow="1"]').disabled = n >= MAX_SIDE;
      box.querySelector('[data-grow="-1"]').disabled = n <= 1;
    });
    $('undo').disabled = !undoStack.length;
    $('redo').disabled = !redoStack.length;
  }

  // ---- The proof, in words. ----

  function el(tag, attrs, children) {
    var node = document.createElement(tag);
    Object.keys(attrs || {}).forEach(function (k) {
      if (k === 'text') node.textContent = attrs[k];
      else if (k === 'class') node.className = attrs[k];
      else if (k === 'onclick') node.addEventListener('click', attrs[k]);
      else node.setAttribute(k, attrs[k]);
    });
    (children || []).forEach(function (child) {
      if (child !== null && child !== undefined)
        node.appendChild(typeof child === 'string' ? document.createTextNode(child) : child);
    });
    return node;
  }

  function number(n) {
    return Number(n).toLocaleString('en');
  }

  function plural(n, one, many) {
    return number(n) + ' ' + (n === 1 ? one : many);
  }

  function clampView() {
    var p = current();
    if (!p || !p.ok) return;
    var line = view.mode === 'deadEnd' ? p.deadEndSteps : p.steps;
    if (view.mode && !line.length) view.mode = null;
    if (view.mode) view.step = Math.min(view.step, line.length);
  }

  function show(mode, step) {
    view.mode = mode;
    view.step = step;
    clampView();
    showProof();
    draw();
  }

  // What a step did, in words.
  function sayStep(p, line, k) {
    if (k === 0) return 'The start: ' + plural(p.bricks, 'brick', 'bricks') + ' in the tower.';
    var step = line[k - 1];
    var text = 'Step ' + k + ' of ' + line.length + ': ' + DIRECTIONS[step.swipe] + ', ' +
      plural(step.laid.length, 'brick', 'bricks') + ' laid, ' + number(step.bricksLeft) + ' left.';
    if (step.pour)
      text += ' The loop closes: ' + plural(step.balls, 'ball', 'balls') +
        (step.pour.inside ? ' pour inside, into ' + plural(step.pour.region.length, 'cell', 'cells') + '.' : ' pour outside the wall!');
    else if (view.mode === 'deadEnd' && k === line.length)
      text += ' A dead end: from here only an undo goes on.';
    return text;
  }

  function stepsBlock(p) {
    var line = view.mode === 'deadEnd' ? p.deadEndSteps : p.steps;
    var block = el('div', { class: 'steps' });
    var seg = el('div', { class: 'seg', role: 'group', 'aria-label': 'Show on the map' }, [
      el('button', { text: 'Solution', 'aria-pressed': String(view.mode === 'solution'), id: 'show-solution',
                     onclick: function () { show(view.mode === 'solution' ? null : 'solution', p.steps.length); } }),
      p.deadEndSteps.length ? el('button', { text: 'Dead end', 'aria-pressed': String(view.mode === 'deadEnd'), id: 'show-dead-end',
                     onclick: function () { show(view.mode === 'deadEnd' ? null : 'deadEnd', p.deadEndSteps.length); } }) : null,
    ]);
    block.appendChild(el('div', { class: 'steps-head' }, [el('h3', { text: view.mode === 'deadEnd' ? 'To the nearest dead end' : 'Shortest solution' }), seg]));
    var shown = view.mode ? line : p.steps;
    var chips = el('div', { class: 'chips', id: 'chips' });
    shown.forEach(function (step, k) {
      chips.appendChild(el('button', {
        class: 'chip' + (step.kind === 'closing' ? ' closing' : ''),
        'aria-current': view.mode && view.step === k + 1 ? 'step' : 'false',
        'aria-label': 'Step ' + (k + 1) + ': ' + DIRECTIONS[step.swipe],
        onclick: function () { show(view.mode || 'solution', k + 1); },
      }, [ARROWS[step.swipe] + step.swipe, el('small', { text: String(k + 1) })]));
    });
    block.appendChild(chips);
    if (view.mode) {
      block.appendChild(el('div', { class: 'stepnav' }, [
        el('button', { class: 'round', 'aria-label': 'The step before', id: 'step-back', text: '\u2039',
                       onclick: function () { show(view.mode, Math.max(0, view.step - 1)); } }),
        el('div', { class: 'say', id: 'step-text', text: sayStep(p, line, view.step) }),
        el('button', { class: 'round', 'aria-label': 'The next step', id: 'step-next', text: '\u203a',
                       onclick: function () { show(view.mode, Math.min(line.length, view.step + 1)); } }),
      ]));
      block.querySelector('#step-back').disabled = view.step <= 0;
      block.querySelector('#step-next').disabled = view.step >= line.length;
    }
    return block;
  }

  var TERMS = [['par', 'par', '#ffc93c'], ['positions', 'positions', '#4d96ff'], ['deadEnds', 'dead ends', '#ff6b6b'],
               ['tightBricks', 'tight bricks', '#3bceac'], ['prelaid', 'pre-laid', '#c9503a']];

  function scoreBlock(p) {
    if (p.score === null) return el('span', { text: '\u2014' });
    var bar = el('div', { class: 'terms' });
    var legend = el('div', { class: 'legend' });
    TERMS.forEach(function (t) {
      var v = p.scoreTerms[t[0]];
      if (v > 0) bar.appendChild(el('i', { style: 'width:' + (100 * v / p.score) + '%;background:' + t[2] }));
      legend.appendChild(el('span', {}, [el('b', { style: 'background:' + t[2] }), t[1] + ' ' + v]));
    });
    return el('div', {}, [el('span', { text: p.score.toFixed(1) }), bar, legend]);
  }

  function strip(kind, text, facts) {
    $('strip').className = kind;
    $('strip-text').textContent = text;
    $('strip-facts').textContent = facts || '';
  }

  function showProof() {
    var body = $('proof-body');
    if (solverFailed) {
      body.textContent = '';
      strip('bad', 'The solver could not start');
      body.appendChild(el('div', { class: 'error', text: solverFailed }));
      return;
    }
    var p = current();
    if (!p) {
      // The last proof stays up while the next one comes, unless it takes long.
      if (proof && !slow) return;
      strip('', 'Proving\u2026', proof ? 'the search takes a while' : '');
      if (!proof) {
        body.textContent = '';
        body.appendChild(el('div', { class: 'verdict' }, [el('span', { class: 'badge', text: 'Proving\u2026' })]));
      }
      return;
    }
    body.textContent = '';
    if (!p.ok) {
      strip('bad', 'Not a level yet', '');
      body.appendChild(el('div', { class: 'verdict' }, [el('span', { class: 'badge bad', text: 'Not a level' }),
                                                         el('span', { class: 'what', text: 'The game would refuse it' })]));
      body.appendChild(el('div', { class: 'error', id: 'level-error', text: p.error }));
      updateButtons();
      return;
    }
    var kind = p.solvable === true ? 'good' : p.solvable === false ? 'bad' : 'warn';
    var verdict = p.solvable === true ? 'Solvable in ' + plural(p.par, 'swipe', 'swipes')
      : p.solvable === false ? 'No solution' : 'Unknown: the search stopped';
    var facts = p.solvable ? 'par ' + p.par + ' \u00b7 ' + plural(p.ballsTrapped, 'ball', 'balls') + ' \u00b7 score ' + p.score.toFixed(1) : '';
    if (p.warnings.length) facts += (facts ? ' \u00b7 ' : '') + plural(p.warnings.length, 'warning', 'warnings');
    strip(kind, verdict, facts);
    body.appendChild(el('div', { class: 'verdict', id: 'verdict' }, [
      el('span', { class: 'badge ' + kind, text: p.solvable === true ? 'Solvable' : p.solvable === false ? 'Unsolvable' : 'Limit reached' }),
      el('span', { class: 'what', text: verdict })]));

    var stats = el('dl', { class: 'stats', id: 'stats' });
    var row = function (name, value, key) {
      stats.appendChild(el('dt', { text: name }));
      stats.appendChild(el('dd', key ? { 'data-key': key } : {}, [value]));
    };
    if (p.solvable) {
      row('Par', plural(p.par, 'swipe', 'swipes') + (p.shortestSolutions > 1 ? ' (' + number(p.shortestSolutions) + ' ways)' : ''), 'par');
      var spare = p.bricks - p.bricksUsed;
      row('Bricks', el('span', {}, [number(p.bricksUsed) + ' of ' + number(p.bricks) + ' ',
                                    el('span', { class: 'small', text: spare ? '(' + plural(spare, 'spare', 'spare') + ')' : '(none to spare)' })]), 'bricks');
      row('Balls trapped', el('span', {}, [number(p.ballsTrapped) + ' ',
                                           el('span', { class: 'small', text: p.pourInside ? 'pour inside, ' + plural(p.interiorCells, 'cell', 'cells') : 'pour outside the wall' })]), 'balls');
    }
    var dead = p.deadEnds ? number(p.deadEnds) + ', the nearest ' + plural(p.nearestDeadEnd, 'swipe', 'swipes') + ' away' : 'none';
    row('Dead ends', el('span', {}, [dead + (p.deadEnds ? ' ' : ''),
                                     p.deadEndSteps.length ? el('button', { class: 'linkish', text: 'show', id: 'dead-end-link',
                                       onclick: function () { show('deadEnd', p.deadEndSteps.length); } }) : null]), 'deadEnds');
    row('Positions searched', el('span', {}, [number(p.states),
      p.limitHit ? el('span', { class: 'small', text: ' \u2014 the limit: the search stops at ' + number(p.maxStates) + (p.solvable ? ', so dead ends and positions are counted only that far' : ' before it could find a solution or rule one out') }) : null]), 'states');
    row('Difficulty', scoreBlock(p), 'score');
    row('Answered in', el('span', { class: 'small', text: p.ms.toFixed(1) + ' ms in the solver, ' + p.answerMs.toFixed(1) + ' ms in all' }), 'ms');
    body.appendChild(stats);

    if (p.solvable) body.appendChild(stepsBlock(p));
    else if (p.deadEndSteps.length && view.mode === 'deadEnd') body.appendChild(stepsBlock(p));

    var warnings = el('ul', { class: 'warnings', id: 'warnings' });
    p.warnings.forEach(function (w) { warnings.appendChild(el('li', { text: w })); });
    if (!p.warnings.length) warnings.appendChild(el('li', { class: 'ok', text: 'Keeps every design rule of the level set' }));
    warnings.appendChild(el('li', { class: p.fitsEarlyLevels ? 'ok' : '',
      text: p.fitsEarlyLevels ? 'Small enough for any place in the set' : 'Larger than levels 1 to 19 may be (11 \u00d7 17)' }));
    body.appendChild(el('h2', { text: 'Design rules', style: 'margin-top:4px' }));
    body.appendChild(warnings);
    updateButtons();
  }

  function updateButtons() {
    var p = current();
    var playable = !!(p && p.ok);
    $('play').disabled = !playable;
    $('share').disabled = !playable;
  }

  // ---- Messages. ----

  var toastTimer = 0;
  function toast(text, bad) {
    var box = $('toast');
    box.textContent = text;
    box.className = bad ? 'bad' : '';
    clearTimeout(toastTimer);
    toastTimer = setTimeout(function () { box.className = 'gone' + (bad ? ' bad' : ''); }, bad ? 6000 : 2500);
  }

  // ---- Files. ----

  function loadText(text, name) {
    return ask('prove', { text: text, name: name, maxStates: MAX_STATES }).then(function (m) {
      var r = m.result;
      if (!r.ok) {
        toast(r.error, true);
        return false;
      }
      view.mode = null;
      edit(null, function () { level = { title: r.title, bricks: r.bricks, rows: r.rows.slice() }; });
      return true;
    });
  }

  function openFile(file) {
    var reader = new FileReader();
    reader.onload = function () {
      loadText(String(reader.result), file.name).then(function (ok) { if (ok) toast('Opened ' + file.name); });
    };
    reader.onerror = function () { toast(file.name + ': ' + reader.error, true); };
    reader.readAsText(file);
  }

  function fileName() {
    var slug = level.title.toLowerCase().normalize('NFKD').replace(/[\u0300-\u036f]/g, '')
      .replace(/[^a-z0-9]+/g, '-').replace(/^-+|-+$/g, '');
    return (slug || 'level') + '.txt';
  }

  $('open').addEventListener('click', function () { $('file').click(); });
  $('file').addEventListener('change', function () {
    var file = this.files && this.files[0];
    if (file) openFile(file);
    this.value = '';
  });
  document.addEventListener('dragover', function (e) { e.preventDefault(); });
  document.addEventListener('drop', function (e) {
    e.preventDefault();
    var file = e.dataTransfer && e.dataTransfer.files[0];
    if (file) openFile(file);
  });
  $('save').addEventListener('click', function () {
    var a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([fileText(level)], { type: 'text/plain' }));
    a.download = fileName();
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(a.href); }, 1000);
    toast('Saved as ' + a.download);
  });
  $('new').addEventListener('click', function () {
    view.mode = null;
    edit(null, function () { level = newLevel(); });
    toast('A new level (Undo brings the last one back)');
  });
  $('undo').addEventListener('click', undo);
  $('redo').addEventListener('click', redo);

  // ---- Links: the game's page with the level in its fragment. ----

  function gameLink(link) {
    return new URL('index.html', location.href).href + '#level=' + link;
  }

  function withLink(then) {
    ask('link', { text: fileText(level) }).then(function (m) {
      if (!m.result.ok) toast(m.result.error, true);
      else then(m.result.link);
    });
  }

  var dialog = $('share-dialog');
  $('share').addEventListener('click', function () {
    withLink(function (link) {
      var url = gameLink(link);
      $('share-link').value = url;
      $('share-open').href = url;
      $('share-size').textContent = 'The level takes ' + plural(link.length, 'character', 'characters') + ' of the link.';
      $('share-send').classList.toggle('hidden', typeof navigator.share !== 'function');
      if (dialog.showModal) dialog.showModal();
      else dialog.setAttribute('open', '');
      $('share-link').select();
    });
  });
  $('share-copy').addEventListener('click', function () {
    var url = $('share-link').value;
    var copied = navigator.clipboard && navigator.clipboard.writeText ? navigator.clipboard.writeText(url)
      : Promise.reject(new Error('no clipboard'));
    copied.then(function () { toast('The link is copied'); }, function () {
      $('share-link').select();
      toast(document.execCommand && document.execCommand('copy') ? 'The link is copied' : 'Select the link and copy it', false);
    });
  });
  $('share-send').addEventListener('click', function () {
    navigator.share({ title: level.title + ' \u2014 a brickloop level', url: $('share-link').value }).catch(function () {});
  });
  $('share-close').addEventListener('click', function () { dialog.close ? dialog.close() : dialog.removeAttribute('open'); });

  // ---- Playing it in the game itself, on top of the editor. ----

  var player = $('player');
  $('play').addEventListener('click', function () {
    withLink(function (link) {
      var frame = document.createElement('iframe');
      frame.id = 'game';
      frame.title = 'brickloop';
      frame.allow = 'autoplay; fullscreen';
      frame.src = gameLink(link);
      player.appendChild(frame);
      $('player-title').textContent = level.title;
      player.classList.remove('hidden');
      document.body.style.overflow = 'hidden';
      frame.focus();
    });
  });
  function leaveGame() {
    var frame = $('game');
    if (frame) frame.remove();
    player.classList.add('hidden');
    document.body.style.overflow = '';
  }
  $('back').addEventListener('click', leaveGame);

  // ---- Keys. ----

  document.addEventListener('keydown', function (e) {
    var typing = /^(INPUT|TEXTAREA)$/.test(e.target.tagName);
    var mod = e.ctrlKey || e.metaKey;
    if (!player.classList.contains('hidden')) {
      if (e.key === 'Escape') leaveGame();
      return;
    }
    if (mod && !typing && e.key.toLowerCase() === 'z') {
      e.preventDefault();
      if (e.shiftKey) redo();
      else undo();
    } else if (mod && !typing && e.key.toLowerCase() === 'y') {
      e.preventDefault();
      redo();
    } else if (!mod && !typing && /^[1-5]$/.test(e.key)) {
      chooseTool('.#~SW'[Number(e.key) - 1]);
    } else if (!mod && !typing && view.mode && (e.key === 'ArrowLeft' || e.key === 'ArrowRight')) {
      var line = steps();
      if (line) show(view.mode, Math.max(0, Math.min(line.length, view.step + (e.key === 'ArrowLeft' ? -1 : 1))));
    }
  });
  window.addEventListener('resize', draw);

  // ---- For the page's tests: what the editor shows, and the solver itself. ----

  var api = window.brickloopEditor = {
    ready: false,
    proofs: 0,
    proof: null,
    text: function () { return fileText(level); },
    proven: function () { return current(); },
    ask: ask,
  };

  // ---- Start: a level from the link the page was opened with, else the one left last time. ----

  startSolver();
  level = kept() || level;
  var fromLink = /#level=/.test(location.hash) ? location.hash : null;
  showLevel();
  draw();
  showProof();
  prove();
  if (fromLink) {
    // The fragment is read once: a reload shows the level as edited, not the link again.
    history.replaceState(null, '', location.pathname + location.search);
    ask('openLink', { link: fromLink }).then(function (m) {
      if (!m.result.ok) toast('This link cannot be opened: ' + m.result.error, true);
      else loadText(m.result.text, 'level');
    });
  }
})();
