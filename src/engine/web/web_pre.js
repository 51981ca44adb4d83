// web_pre.js -- the page's side of the game's services. Runs inside the
// game's module before main: it loads the settings folder from IndexedDB
// and keeps it flushed, puts the fonts a language needs where the game opens
// them, wakes the stopped frame loop on input, and it answers the page's
// events (touch, back, hiding, orientation) on the game's behalf.
(function () {
  'use strict';
  var dataFolder = '/wobblix-data';
  var page = {
    storage: 'loading',   // 'persistent', or 'memory' after a storage failure
    wakeLock: 'off',      // 'held', 'off', 'refused' or 'unavailable'
    fullScreen: 'not asked',
    openedUrls: [],
    shares: [],
    quit: false,
    flushes: 0,
    saved: true,          // false while a write waits to reach the storage
    lastFlushMs: 0,       // from the first unsaved write to the storage holding it, last time
    persisted: 'not asked', // whether the browser keeps the storage under pressure
    fonts: 'first face',  // 'fetching', 'all' once the later faces are in, 'failed'
    emoji: 'after the first frame', // 'fetching', 'in', 'failed': the face of the placeholder pictures
    loopWakes: 0,         // times input or a timer restarted the stopped frame loop
  };
  Module['wobblixPage'] = page;
  var shown = window['wobblix'] || {};

  function log(line) {
    console.log('wobblix: ' + line);
  }
  page.log = log;
  function describe(e) {
    if (!e) return 'unknown fault';
    if (e.message) return e.message;
    if (e.name) return e.name;
    if (typeof e.errno === 'number') return 'error ' + e.errno;
    return String(e);
  }

  // ---------------------------------------------------------------- settings store
  // Every file written in the folder (the settings, anything beside them) is
  // flushed to IndexedDB right after, coalesced; a flush asked for while one
  // runs follows it.
  var syncing = false, again = false, flushQueued = false, flushFailed = false, unsavedSince = 0;
  function flush() {
    flushQueued = false;
    if (page.storage !== 'persistent') return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      page.flushes++;
      page.saved = !err && !again && !flushQueued;
      if (page.saved && unsavedSince) {
        page.lastFlushMs = performance.now() - unsavedSince;
        unsavedSince = 0;
      }
      if (err) {
        if (!flushFailed) log('cannot save the settings in the browser\'s storage (' + describe(err) +
                              '); the game goes on with them in memory');
        flushFailed = true;
      } else {
        flushFailed = false;
      }
      if (again) { again = false; flush(); }
    });
  }
  page.flush = flush;
  // A save is a temporary file written, closed and renamed over the old
  // one in a single call of the game's: the flush starts right after that
  // call returns (a microtask, not a later task), so the storage holds the
  // change a few milliseconds after it was made. Each flush is one
  // IndexedDB transaction, so a page that dies meanwhile leaves the state of
  // some moment, the old file or the new one, never a part of one.
  function queueFlush() {
    if (page.storage === 'persistent') page.saved = false;
    if (!unsavedSince) unsavedSince = performance.now();
    if (flushQueued) return;
    flushQueued = true;
    Promise.resolve().then(flush);
  }
  function inData(path) {
    return typeof path === 'string' && (path === dataFolder || path.indexOf(dataFolder + '/') === 0);
  }
  function watchWrites() {
    var close = FS.close, rename = FS.rename, unlink = FS.unlink, rmdir = FS.rmdir, mkdir = FS.mkdir;
    FS.close = function (stream) {
      var wrote = stream && (stream.flags & 3) !== 0 && inData(stream.path);
      var r = close.apply(this, arguments);
      if (wrote) queueFlush();
      return r;
    };
    FS.rename = function (from, to) {
      var r = rename.apply(this, arguments);
      if (inData(from) || inData(to)) queueFlush();
      return r;
    };
    FS.unlink = function (path) {
      var r = unlink.apply(this, arguments);
      if (inData(path)) queueFlush();
      return r;
    };
    FS.rmdir = function (path) {
      var r = rmdir.apply(this, arguments);
      if (inData(path)) queueFlush();
      return r;
    };
    FS.mkdir = function (path) {
      var r = mkdir.apply(this, arguments);
      if (inData(path) && path !== dataFolder) queueFlush();
      return r;
    };
  }

  function mountStorage() {
    FS.mkdir(dataFolder);
    try {
      FS.mount(IDBFS, {}, dataFolder);
    } catch (e) {
      page.storage = 'memory';
      log('no persistent storage in this browser (' + describe(e) + '); settings are kept for this visit only');
      return;
    }
    watchWrites();
    var done = false;
    function loaded(err) {
      if (done) return;
      done = true;
      if (err) {
        page.storage = 'memory';
        log('no persistent storage in this browser (' + describe(err) + '); settings are kept for this visit only');
      } else {
        page.storage = 'persistent';
        askToPersist();
      }
      removeRunDependency('wobblix-settings');
    }
    addRunDependency('wobblix-settings');
    // An IndexedDB that never answers (blocked by another tab, broken
    // profile) must not keep the game from starting.
    setTimeout(function () { loaded(new Error('the storage did not answer')); }, 8000);
    try {
      FS.syncfs(true, loaded);
    } catch (e) {
      loaded(e);
    }
  }
  // Asked once: a browser short of space may otherwise clear the saves
  // with the rest of the site's data.
  function askToPersist() {
    if (!navigator.storage || !navigator.storage.persist) {
      page.persisted = 'unavailable';
      return;
    }
    navigator.storage.persist().then(function (yes) {
      page.persisted = yes ? 'yes' : 'no';
    }, function (e) {
      page.persisted = 'no';
      log('persistent storage was not granted (' + describe(e) + ')');
    });
  }

  // ---------------------------------------------------------------- fonts
  // The faces of some languages (the CJK one) are not in the first
  // download: the page fetches them for such a language, at the start or
  // when the player picks one, and the game draws with them once they are
  // at their listed paths.
  // The first download holds a small cut of those faces (the letters every
  // language shows) at the same paths: the whole ones take their places,
  // while no face is open (the game closes them first when it runs).
  var fontsIn = false;
  function placeFonts(got, closeFaces) {
    got.forEach(function (f) {
      FS.mkdirTree(f.path.substring(0, f.path.lastIndexOf('/')));
      FS.writeFile(f.path + '.fetched', new Uint8Array(f.bytes));
    });
    if (closeFaces) closeFaces();
    got.forEach(function (f) { FS.rename(f.path + '.fetched', f.path); });
    fontsIn = true;
    page.fonts = 'all';
  }
  function fetchFonts(then, closeFaces) {
    page.fonts = 'fetching';
    Module['wobblixFetchFonts']().then(function (got) {
      placeFonts(got, closeFaces);
      if (then) then();
    }, function (e) {
      page.fonts = 'failed';
      log('the fonts of this language could not be fetched (' + describe(e) + '); its letters show as boxes');
      if (then) then();
    });
  }
  function fontsAtStart() {
    var needs = Module['wobblixNeedsFonts'];
    if (!needs || !needs(Module['wobblixLanguage'] || '')) return;
    addRunDependency('wobblix-fonts');
    fetchFonts(function () { removeRunDependency('wobblix-fonts'); });
  }
  page.languageChosen = function (name) {
    try { localStorage.setItem('wobblix.language', name); } catch (e) { /* no storage: not kept */ }
    var codes = { English: 'en', Russian: 'ru', Spain: 'es', French: 'fr', China: 'zh', Japan: 'ja', Korean: 'ko' };
    if (codes[name]) document.documentElement.lang = codes[name];
    var needs = Module['wobblixNeedsFonts'];
    if (fontsIn || !needs || !needs(name) || page.fonts === 'fetching') return;
    fetchFonts(null, function () { Module['_wobblix_web_fonts_arrived'](); });
  };
  // The emoji face draws only the placeholder pictures, which can wait a
  // moment: it is fetched once the first frame is up, off the start's path,
  // and what was drawn without it is drawn again with it.
  function fetchAfterFirstFrame() {
    var list = (Module['wobblixFiles'] || {}).afterFonts || [];
    if (!list.length || page.emoji !== 'after the first frame') return;
    page.emoji = 'fetching';
    Promise.all(list.map(function (f) {
      return fetch(f.url).then(function (r) {
        if (!r.ok) throw new Error(f.url + ': ' + r.status + ' ' + r.statusText);
        return r.arrayBuffer();
      }).then(function (b) { return { path: f.path, bytes: b }; });
    })).then(function (got) {
      got.forEach(function (f) {
        FS.mkdirTree(f.path.substring(0, f.path.lastIndexOf('/')));
        FS.writeFile(f.path, new Uint8Array(f.bytes));
      });
      page.emoji = 'in';
      Module['_wobblix_web_fonts_arrived']();
    }, function (e) {
      page.emoji = 'failed';
      log('the emoji face could not be fetched (' + describe(e) + '); the placeholders show their names only');
    });
  }
  Module['preRun'] = [].concat(Module['preRun'] || [], [mountStorage, fontsAtStart]);

  // ---------------------------------------------------------------- the stopped loop
  // With nothing to draw the game stops its frame loop altogether, so the
  // page runs no animation-frame callback at all; any input, the page
  // coming back into view, or the game's own next timer starts it again.
  var wakeTimer = 0;
  function wake() {
    if (wakeTimer) { clearTimeout(wakeTimer); wakeTimer = 0; }
    if (Module['_wobblix_web_wake'] && Module['_wobblix_web_wake']()) page.loopWakes++;
  }
  page.sleepFor = function (ms) {
    if (wakeTimer) clearTimeout(wakeTimer);
    // Timers longer than this are clamped by browsers anyway.
    wakeTimer = setTimeout(function () { wakeTimer = 0; wake(); }, Math.min(ms, 2147483647));
  };
  ['pointerdown', 'pointerup', 'pointermove', 'pointercancel', 'touchstart', 'touchend', 'touchmove',
   'touchcancel', 'mousedown', 'mouseup', 'mousemove', 'wheel', 'keydown', 'keyup', 'resize',
   'orientationchange', 'focus', 'blur', 'gamepadconnected'].forEach(function (type) {
    window.addEventListener(type, wake, { capture: true, passive: true });
  });

  // ---------------------------------------------------------------- screen, sound
  function audioContext() {
    var audio = Module['wobblixAudio'];
    return audio && audio.context;
  }
  var playing = false, lock = null, asking = false;
  function updateWakeLock() {
    var want = playing && !page.quit && document.visibilityState === 'visible';
    if (want && !lock && !asking) {
      if (!navigator.wakeLock) {
        if (page.wakeLock !== 'unavailable') log('no screen wake lock in this browser; the screen may dim in a level');
        page.wakeLock = 'unavailable';
        return;
      }
      asking = true;
      navigator.wakeLock.request('screen').then(function (l) {
        asking = false;
        lock = l;
        page.wakeLock = 'held';
        l.addEventListener('release', function () {
          if (lock === l) { lock = null; page.wakeLock = 'off'; }
        });
        updateWakeLock();
      }, function (e) {
        asking = false;
        page.wakeLock = 'refused';
        log('the screen wake lock was refused (' + describe(e) + ')');
      });
    } else if (!want && lock) {
      var l = lock;
      lock = null;
      page.wakeLock = 'off';
      l.release().catch(function () {});
    }
  }
  page.setPlaying = function (inLevel) {
    playing = inLevel;
    if (!inLevel && page.wakeLock === 'refused') page.wakeLock = 'off';
    updateWakeLock();
  };

  document.addEventListener('visibilitychange', function () {
    wake();
    var ctx = audioContext();
    if (document.visibilityState === 'hidden') {
      flush();
      if (ctx && ctx.state === 'running') ctx.suspend();
    } else if (ctx && !page.quit && gestured) {
      ctx.resume();
    }
    updateWakeLock();
  });
  window.addEventListener('pagehide', flush);
  document.addEventListener('freeze', flush);

  // ---------------------------------------------------------------- the first tap
  // Sound may start only after a gesture; full screen and the landscape lock
  // are asked for on the first touch (a mouse player has F11).
  var gestured = false, fullScreenAsked = false;
  function lockLandscape() {
    var o = screen.orientation;
    if (!o || !o.lock) {
      log('no orientation lock in this browser');
      return;
    }
    o.lock('landscape').then(function () {
      page.orientation = 'locked';
    }, function (e) {
      page.orientation = 'refused';
      log('the landscape lock was refused (' + describe(e) + ')');
    });
  }
  function askFullScreen() {
    fullScreenAsked = true;
    var el = document.documentElement;
    var req = el.requestFullscreen || el.webkitRequestFullscreen;
    if (document.fullscreenElement || matchMedia('(display-mode: fullscreen)').matches) {
      page.fullScreen = 'on';
      lockLandscape();
      return;
    }
    if (!req) {
      page.fullScreen = 'unavailable';
      log('no full screen in this browser');
      return;
    }
    page.fullScreen = 'asked';
    var p = req.call(el, { navigationUI: 'hide' });
    if (p && p.then) {
      p.then(function () {
        page.fullScreen = 'on';
        lockLandscape();
      }, function (e) {
        page.fullScreen = 'refused';
        log('full screen was refused (' + describe(e) + ')');
      });
    }
  }
  function gesture(ev) {
    gestured = true;
    // The history entry the back key comes back to; one pushed before any
    // gesture may be skipped by the browser's back button.
    if (!historyArmed) armHistory();
    var audio = Module['wobblixAudio'];
    if (audio && !page.quit) audio.unlock();
    var ctx = audioContext();
    if (ctx && ctx.state !== 'running' && !page.quit && document.visibilityState === 'visible') ctx.resume();
    var touch = ev.type === 'touchend' || (ev.pointerType && ev.pointerType !== 'mouse');
    if (touch && !fullScreenAsked && !page.quit) askFullScreen();
  }
  ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, gesture, { capture: true, passive: true });
  });
  // No context menu, text selection, double-tap zoom or pinch on the page.
  ['contextmenu', 'selectstart', 'dblclick', 'gesturestart'].forEach(function (type) {
    window.addEventListener(type, function (e) { e.preventDefault(); }, { capture: true });
  });
  window.addEventListener('touchmove', function (e) { e.preventDefault(); }, { capture: true, passive: false });

  // ---------------------------------------------------------------- back key
  var historyArmed = false;
  function armHistory() {
    historyArmed = gestured;
    history.pushState({ wobblix: 'game' }, '');
  }
  history.replaceState({ wobblix: 'page' }, '');
  armHistory();
  window.addEventListener('popstate', function () {
    if (page.quit) return;
    history.pushState({ wobblix: 'game' }, '');
    if (Module['_wobblix_web_back']) Module['_wobblix_web_back']();
  });

  // ---------------------------------------------------------------- page texts and screens
  page.setTexts = function (turnPhone, closeTab, playAgain) {
    function set(id, text) {
      var el = document.getElementById(id);
      if (el && text) el.textContent = text;
    }
    set('wobblix-turn-text', turnPhone);
    set('wobblix-quit-text', closeTab);
    set('wobblix-again', playAgain);
  };
  page.firstFrame = function () {
    // Milliseconds from the navigation's start.
    shown['firstFrameAt'] = performance.now();
    document.documentElement.classList.add('wobblix-running');
    if (shown['_ready']) shown['_ready']();
    // After this frame's task: the frame is on the screen first.
    setTimeout(fetchAfterFirstFrame, 0);
  };
  page.fault = function (text) {
    document.getElementById('wobblix-error-text').textContent = text;
    document.getElementById('wobblix-error').className += ' shown';
  };
  page.quitScreen = function () {
    page.quit = true;
    flush();
    updateWakeLock();
    var ctx = audioContext();
    if (ctx && ctx.state === 'running') ctx.suspend();
    document.documentElement.classList.add('wobblix-quit');
    // Closes the tab only where a script opened it; elsewhere the screen
    // says it may be closed.
    try { window.close(); } catch (e) { /* not this page's to close */ }
  };

  // ---------------------------------------------------------------- outside world
  page.openUrl = function (url) {
    var u;
    try {
      u = new URL(url);
    } catch (e) {
      log('not an address: ' + url);
      return false;
    }
    if (u.protocol !== 'https:' && u.protocol !== 'http:') {
      log('only http and https addresses are opened, not ' + url);
      return false;
    }
    page.openedUrls.push(u.href);
    window.open(u.href, '_blank', 'noopener,noreferrer');
    return true;
  };
  page.share = function (path, subject, text) {
    var bytes;
    try {
      bytes = FS.readFile(path);
    } catch (e) {
      log('share: cannot read ' + path + ' (' + describe(e) + ')');
      return;
    }
    var name = path.substring(path.lastIndexOf('/') + 1) || 'ShareImage.png';
    var blob = new Blob([bytes], { type: 'image/png' });
    function download(why) {
      page.shares.push({ how: 'download', name: name, bytes: bytes.length });
      log('share: ' + why + '; the picture is downloaded as ' + name);
      var a = document.createElement('a');
      a.href = URL.createObjectURL(blob);
      a.download = name;
      document.body.appendChild(a);
      a.click();
      a.remove();
      // The game tells the player where the picture went.
      if (Module['calledRun']) Module['ccall']('wobblix_web_downloaded', null, ['string'], [name]);
      setTimeout(function () { URL.revokeObjectURL(a.href); }, 60000);
    }
    var file;
    try {
      file = new File([blob], name, { type: 'image/png' });
    } catch (e) {
      download('no files to share in this browser');
      return;
    }
    if (!navigator.canShare || !navigator.canShare({ files: [file] })) {
      download('this browser cannot share files');
      return;
    }
    page.shares.push({ how: 'share sheet', name: name, bytes: bytes.length });
    navigator.share({ files: [file], title: subject, text: text }).catch(function (e) {
      // The player closing the sheet is no fault.
      if (e && e.name === 'AbortError') return;
      download('the share sheet failed (' + describe(e) + ')');
    });
  };

  // ---------------------------------------------------------------- the page's console
  shown['console'] = function (line) {
    if (!Module['calledRun']) return 'error: the game is still loading';
    return Module['ccall']('wobblix_web_console', 'string', ['string'], [String(line)]);
  };
  // What the page did for the game, for tests and tools.
  shown['status'] = function () {
    var s = JSON.parse(JSON.stringify(page, function (k, v) { return typeof v === 'function' ? undefined : v; }));
    s.frames = Module['_wobblix_web_frames'] ? Module['_wobblix_web_frames']() : 0;
    s.audio = Module['wobblixAudio'] ? Module['wobblixAudio'].status() : null;
    // The times of the last frames drawn, oldest first, in milliseconds.
    s.frameMs = [];
    for (var n = Math.max(0, s.frames - 240); n < s.frames; n++) s.frameMs.push(Module['_wobblix_web_frame_ms'](n));
    return s;
  };
  window['wobblix'] = shown;
})();
