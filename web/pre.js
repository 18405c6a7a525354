// Runs inside the game's script before the program starts: the save folder in the browser's
// storage, and the page events the program hears of through it. The program's calls into the
// page (app/web/PageBridge.cpp) land here.
(function () {
  var SAVE_FOLDER = '/save';
  // The progress record, also kept in localStorage: IndexedDB is written in the background, and a
  // page closed or reloaded the instant after a save (the win) would lose it. localStorage is
  // written before the save returns to the game; the next load takes its copy when the two
  // differ, and writes it back.
  var RECORD = SAVE_FOLDER + '/qzpp';
  var RECORD_COPY = 'brickloop' + RECORD;

  function readRecord() {
    try {
      return FS.readFile(RECORD, { encoding: 'utf8' });
    } catch (e) {
      return null;
    }
  }
  function keepRecordCopy() {
    var record = readRecord();
    try {
      if (record === null) localStorage.removeItem(RECORD_COPY);
      else localStorage.setItem(RECORD_COPY, record);
    } catch (e) {
      // No room, or no localStorage at all: a stale copy must not win at the next load.
      try {
        localStorage.removeItem(RECORD_COPY);
      } catch (ignored) {}
    }
  }
  // After the load from IndexedDB: true when the copy was newer and replaced the record.
  function takeRecordCopy() {
    var copy = null;
    try {
      copy = localStorage.getItem(RECORD_COPY);
    } catch (e) {}
    if (copy === null || copy === readRecord()) return false;
    FS.writeFile(RECORD, copy);
    return true;
  }

  function call(name) {
    var f = Module[name];
    if (typeof f === 'function') f.apply(null, Array.prototype.slice.call(arguments, 1));
  }
  function programCall(name, arg) {
    // Exports exist once the program runs; events before that have nothing to tell it.
    if (Module['calledRun'] && typeof Module[name] === 'function') Module[name](arg);
  }

  // The saved progress must be in memory before the game reads it, so the program waits for it.
  // It is read while the program compiles and the data package arrives (preInit comes before
  // either is done; preRun only after both).
  Module['preInit'] = [].concat(Module['preInit'] || []);
  Module['preInit'].push(function () {
    FS.mkdir(SAVE_FOLDER);
    FS.mount(IDBFS, {}, SAVE_FOLDER);
    addRunDependency('brickloop-saves');
    FS.syncfs(true, function (err) {
      // Without the browser's storage (a private window may refuse it) the game still runs; its
      // progress then lasts as long as the page, and nothing is written over what the storage
      // may hold (a record out of reach for a moment is not lost for good).
      if (err) console.warn('brickloop: the saved progress could not be read: ' + err);
      Module['savesLoaded'] = !err;
      Module['recordCopyTaken'] = takeRecordCopy();
      if (Module['recordCopyTaken']) Module['brickloopWriteBack']();
      removeRunDependency('brickloop-saves');
    });
  });

  // Writes the save folder back. One write at a time; asks during a write make one more after it.
  var writing = false;
  var again = false;
  Module['savesWritten'] = 0;
  Module['brickloopWriteBack'] = function writeBack() {
    if (!Module['savesLoaded']) return;
    keepRecordCopy();
    if (writing) {
      again = true;
      return;
    }
    writing = true;
    again = false;
    FS.syncfs(false, function (err) {
      writing = false;
      if (err) console.error('brickloop: the progress could not be saved in the browser: ' + err);
      else Module['savesWritten']++;
      if (again) writeBack();
    });
  };

  Module['brickloopFirstFrame'] = function () {
    Module['firstFrameMs'] = performance.now();
    call('onFirstFrame');
  };
  // The game came to its menu or left it: the page takes a new build of itself only there.
  Module['brickloopAtMenu'] = function (atMenu) {
    call('onAtMenu', atMenu);
  };
  Module['brickloopFail'] = function (message) {
    console.error('brickloop: ' + message);
    call('onFail', message);
  };

  // The browser's back navigation as the game's back key: one history entry for the game at a
  // time, added when the game has somewhere to go back to.
  var backArmed = false;
  var dropping = false;  // the entry is being taken out again: its popstate is no back key
  Module['brickloopArmBack'] = function () {
    if (backArmed) return;
    history.pushState({ brickloop: 'back' }, '');
    backArmed = true;
  };
  Module['brickloopDisarmBack'] = function () {
    if (!backArmed) return;
    backArmed = false;
    dropping = true;
    history.back();
  };
  window.addEventListener('popstate', function () {
    if (dropping) {
      dropping = false;
      return;
    }
    if (!backArmed) return;
    backArmed = false;
    programCall('_brickloop_back_navigation');
  });

  // The game's sound. Browsers start Web Audio only after the player touched the page, so every
  // tap, click or key wakes the audio context until it runs (the program suspends it while the
  // page is out of sight). Module.audio tells what played, for the page's tests.
  var audio = Module['audio'] = { context: null, cues: 0, played: {}, vibrations: 0, madeInMs: null };
  function wakeAudio() {
    var context = audio.context;
    if (!context || context.state !== 'suspended' || document.visibilityState === 'hidden') return;
    try {
      var resumed = context.resume();
      if (resumed && resumed.catch) resumed.catch(function () {});
    } catch (e) {}
  }
  ['pointerup', 'touchend', 'mousedown', 'keydown', 'click'].forEach(function (type) {
    window.addEventListener(type, wakeAudio, true);
  });
  Module['brickloopAudioStarted'] = function (context, madeInMs) {
    audio.context = context;
    audio.madeInMs = madeInMs;
  };
  Module['brickloopAudioCue'] = function (name) {
    audio.cues++;
    audio.played[name] = (audio.played[name] || 0) + 1;
  };
  // A pulse of the vibration motor: not every browser has one, and none before a touch.
  Module['brickloopVibrate'] = function (milliseconds) {
    var activation = navigator.userActivation;
    if (typeof navigator.vibrate !== 'function' || (activation && !activation.hasBeenActive)) return;
    try {
      if (navigator.vibrate(milliseconds)) audio.vibrations++;
    } catch (e) {}
  };

  // A level link in the page's address: the game plays that level outside the progress.
  Module['brickloopLevelLink'] = function () {
    return location.hash.indexOf('#level=') === 0 ? location.hash : '';
  };

  // Phones' browsers may close a page or keep it in their page cache without a visibility
  // change; these come then.
  window.addEventListener('pagehide', function () {
    programCall('_brickloop_page_hidden', 1);
  });
  window.addEventListener('pageshow', function (e) {
    if (e.persisted) programCall('_brickloop_page_hidden', 0);
  });
})();
