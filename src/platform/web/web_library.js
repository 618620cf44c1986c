// The page side of the browser backend: the canvas, the page's events, the
// game's waits, the title and icon, WebAudio, and the end of the program (see
// web_js.h).
//
// The page provides Module.tqPage: { canvas, clientSize(w, h), title(text),
// icon(url), fixedFrame(), audio() -> AudioContext or null, ended(code) }, and
// may provide:
//   keyForGame(keydown event) -> false for a key that is the page's own (the
//     key that started the page, Enter on a focused button, a key in a menu);
//   menuOpen() -> true when a menu covers the game at its start;
//   paused(bool) (the game stands still: the page hidden, or a menu open);
//   lcd(rows, {level, totalScore, gameOver, title, deal}) (the LCD's four rows
//     as text, when they changed, at most once per pause of the game);
//   wrongKey() (the game acted on a key whose card fits no pile).
// It gets Module.tqHoldKey(code, down) for its buttons and cards, which hold a
// key while touched, and Module.tqMenu(open) to say when a menu covers the
// game. Module.tqDeal, a whole number 0..4294967295 set before callMain, fixes
// the run's deals.
// Events wait in a queue until the game's next pause takes them; nothing here
// calls into the program but the end of a wait, on a task of its own, so the
// game's stack is the only one that runs it.
mergeInto(LibraryManager.library, {
  $TQ: {
    queue: [],      // kind, a, b, page time for each event
    rows: null,     // KeyboardEvent.code -> row of the key table
    gameKeys: null, // the codes whose key-down went to the game
    context: null,  // the canvas's 2D context
    waves: {},      // decoded sounds by path
    waiting: null,  // the game's wait in progress (startWait): {deadline, timer, end, link}
    touchUntil: 0,  // page time until which a touch holds the browser's timers back
    channel: null,  // the page's own messages, which no touch holds back
    push: function(kind, a, b) {
      TQ.queue.push(kind, a, b, performance.now());
      // A wait for the next event ends now, on a task of its own (a microtask
      // of this event's), not inside the listener that queued the event. A
      // timed wait ends on time: the game polls no sooner anyway, and a timer
      // set again for the rest would come later (browsers hold a timer set
      // from a timer's task back to 4 ms).
      if (TQ.waiting && TQ.waiting.deadline === Infinity) Promise.resolve().then(TQ.waiting.end);
    },
    // A wait of the game's in progress until its deadline (Infinity: the next
    // event), or until end() ends it sooner; either wakes the game once.
    startWait: function(deadline, wakeUp) {
      var wait = {deadline: deadline, timer: null};
      wait.end = function() {
        if (TQ.waiting !== wait) return;  // ended already
        TQ.waiting = null;
        if (wait.timer !== null) clearTimeout(wait.timer);
        wakeUp();
      };
      TQ.waiting = wait;
      return wait;
    },
    // The rest of a timed wait: a timer, or while a touch holds timers back
    // (Chromium does, until the touch ends or for up to 100 ms), the page's
    // own messages, one after another until the time is up.
    schedule: function(wait) {
      var now = performance.now();
      if (wait.timer !== null) {
        clearTimeout(wait.timer);
        wait.timer = null;
      }
      if (now >= wait.deadline) {
        wait.end();
      } else if (now < TQ.touchUntil) {
        TQ.channel.port2.postMessage(0);
      } else {
        wait.timer = setTimeout(wait.end, wait.deadline - now);
      }
    },
    hook: function(name) {
      var page = Module.tqPage;
      return page && typeof page[name] === 'function' ? page[name].bind(page) : null;
    },
  },

  tq_web_open__deps: ['$TQ'],
  tq_web_open: function(codes) {
    var page = Module.tqPage;
    TQ.rows = new Map();
    TQ.gameKeys = new Set();
    UTF8ToString(codes).split(' ').forEach(function(name, row) {
      if (name && !TQ.rows.has(name)) TQ.rows.set(name, row);
    });
    TQ.context = page.canvas.getContext('2d', {alpha: false});
    function onKey(down) {
      return function(e) {
        var row = TQ.rows.get(e.code);
        if (row === undefined) return;
        if (down && !e.repeat) {
          var forGame = TQ.hook('keyForGame');
          if (forGame && !forGame(e)) return;
          TQ.gameKeys.add(e.code);
        } else if (!TQ.gameKeys.has(e.code)) {
          return;  // the page's own key, or its repeats
        }
        // The browser keeps its own shortcuts (reload, new tab...).
        if (!e.ctrlKey && !e.altKey && !e.metaKey) e.preventDefault();
        if (e.repeat) return;
        if (!down) TQ.gameKeys.delete(e.code);
        TQ.push(down ? 4 : 5, row, 0);
      };
    }
    window.addEventListener('keydown', onKey(true));
    window.addEventListener('keyup', onKey(false));
    window.addEventListener('blur', function() {
      TQ.gameKeys.clear();
      TQ.push(3, 0, 0);
    });
    window.addEventListener('focus', function() { TQ.push(2, 0, 0); });
    // The game's time stands still while the page is hidden; a page shown
    // again may have lost what its canvas showed.
    function pushVisibility() { TQ.push(document.visibilityState === 'hidden' ? 7 : 8, 0, 0); }
    document.addEventListener('visibilitychange', function() {
      pushVisibility();
      if (document.visibilityState === 'visible') TQ.push(1, 0, 0);
    });
    if (document.visibilityState === 'hidden') pushVisibility();
    page.canvas.addEventListener('contextrestored', function() { TQ.push(1, 0, 0); });
    // Leaving the page closes the window.
    window.addEventListener('pagehide', function() { TQ.push(6, 0, 0); });
    // While a touch holds the browser's timers back, the game's waits end on
    // the page's own messages instead.
    TQ.channel = new MessageChannel();
    TQ.channel.port1.onmessage = function() { if (TQ.waiting) TQ.schedule(TQ.waiting); };
    window.addEventListener('touchstart', function() {
      TQ.touchUntil = performance.now() + 150;
      if (TQ.waiting && TQ.waiting.deadline !== Infinity) TQ.schedule(TQ.waiting);
    }, {capture: true, passive: true});
    ['touchend', 'touchcancel'].forEach(function(type) {
      window.addEventListener(type, function(e) {
        if (e.touches.length === 0) TQ.touchUntil = 0;
      }, {capture: true, passive: true});
    });
    // The page's buttons and cards hold keys too, as keys of their own.
    Module.tqHoldKey = function(code, down) {
      var row = TQ.rows.get(code);
      if (row !== undefined) TQ.push(down ? 4 : 5, row, 1);
    };
    Module.tqMenu = function(open) { TQ.push(open ? 9 : 10, 0, 0); };
    var menuOpen = TQ.hook('menuOpen');
    if (menuOpen && menuOpen()) Module.tqMenu(true);
  },

  tq_web_take_events__deps: ['$TQ'],
  tq_web_take_events: function(out, max) {
    var n = Math.min(max, TQ.queue.length / 4);
    if (n > 0) HEAPF64.set(TQ.queue.splice(0, 4 * n), out >> 3);
    return n;
  },

  tq_web_wait__deps: ['$TQ'],
  tq_web_wait: function(ms) {
    // Always through handleSleep: Asyncify calls this again when it resumes.
    Asyncify.handleSleep(function(wakeUp) {
      if (ms < 0 && TQ.queue.length > 0) {
        wakeUp();
        return;
      }
      var wait = TQ.startWait(ms < 0 ? Infinity : performance.now() + ms, wakeUp);
      if (ms >= 0) TQ.schedule(wait);
    });
  },

  // The data file's files by path (Module.tqFiles, web_pre.js); a relative
  // path is the working directory's.
  $tqPageFile: function(path) {
    var name = UTF8ToString(path);
    if (name.charAt(0) !== '/') name = FS.cwd().replace(/\/$/, '') + '/' + name;
    return Module['tqFiles'] ? Module['tqFiles'].get(name) : undefined;
  },
  tq_web_file_size__deps: ['$tqPageFile', '$FS'],
  tq_web_file_size: function(path) {
    var data = tqPageFile(path);
    return data ? data.length : -1;
  },
  tq_web_file_read__deps: ['$tqPageFile'],
  tq_web_file_read: function(path, out) {
    var data = tqPageFile(path);
    if (data) HEAPU8.set(data, out);
  },

  tq_web_tick_start: function() {
    var word = new Uint32Array(1);
    if (window.crypto && crypto.getRandomValues) crypto.getRandomValues(word);
    else word[0] = Math.floor(Math.random() * 4294967296);
    return word[0];
  },

  tq_web_put__deps: ['$TQ'],
  tq_web_put: function(rgba, w, h, x, y) {
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4);
    TQ.context.putImageData(new ImageData(pixels, w, h), x, y);
  },

  // Single-byte text: ASCII and the half-width katakana; anything else shows as '?'.
  tq_web_set_title: function(text, length) {
    var s = '';
    for (var i = 0; i < length; ++i) {
      var c = HEAPU8[text + i];
      if (c >= 0x20 && c < 0x7f) s += String.fromCharCode(c);
      else if (c >= 0xa1 && c <= 0xdf) s += String.fromCharCode(0xff61 + c - 0xa1);
      else s += '?';
    }
    Module.tqPage.title(s);
  },

  tq_web_set_icon__deps: ['$FS'],
  tq_web_set_icon: function(path) {
    // Once the game has paused: the favicon is no part of its start-up.
    var name = UTF8ToString(path);
    setTimeout(function() {
      try {
        var bytes = FS.readFile(name);
        Module.tqPage.icon(URL.createObjectURL(new Blob([bytes], {type: 'image/x-icon'})));
      } catch (e) {
        // No icon file: the page keeps the one it has.
      }
    }, 0);
  },

  tq_web_set_client_size__deps: ['$TQ'],
  tq_web_set_client_size: function(w, h) {
    var canvas = Module.tqPage.canvas;
    canvas.width = w;  // also clears it: a paint is due
    canvas.height = h;
    Module.tqPage.clientSize(w, h);
    TQ.push(1, 0, 0);
  },

  tq_web_fixed_frame: function() { Module.tqPage.fixedFrame(); },

  tq_web_audio_running: function() {
    var audio = Module.tqPage.audio();
    return audio && audio.state === 'running' ? 1 : 0;
  },

  tq_web_play_wave__deps: ['$TQ'],
  tq_web_play_wave: function(key, bytes, size, limitMs) {
    var name = UTF8ToString(key);
    var copy = bytes ? HEAPU8.slice(bytes, bytes + size).buffer : null;
    return Asyncify.handleAsync(function() {
      var audio = Module.tqPage.audio();
      if (!audio || audio.state !== 'running') return Promise.resolve(0);
      var decoded = TQ.waves[name] ? Promise.resolve(TQ.waves[name])
                  : copy ? audio.decodeAudioData(copy) : Promise.reject(new Error(name));
      return decoded.then(function(buffer) {
        TQ.waves[name] = buffer;
        return new Promise(function(resolve) {
          var source = audio.createBufferSource();
          source.buffer = buffer;
          source.connect(audio.destination);
          var timer = setTimeout(function() {
            source.onended = null;
            resolve(1);
          }, buffer.duration * 1000 + limitMs);
          source.onended = function() {
            clearTimeout(timer);
            resolve(1);
          };
          source.start();
          Module.tqWavesPlayed = (Module.tqWavesPlayed || 0) + 1;
        });
      }, function() { return 0; });
    });
  },

  tq_web_ended: function(code) { Module.tqPage.ended(code); },

  tq_web_paused__deps: ['$TQ'],
  tq_web_paused: function(paused) {
    var hook = TQ.hook('paused');
    if (hook) hook(paused !== 0);
  },

  tq_web_lcd__deps: ['$TQ'],
  tq_web_lcd: function(rows, level, totalScore, gameOver, title, deal) {
    var hook = TQ.hook('lcd');
    if (hook) {
      hook(UTF8ToString(rows).split('\n'), {level: level, totalScore: totalScore, gameOver: gameOver !== 0,
                                             title: title !== 0, deal: isNaN(deal) ? null : deal});
    }
  },

  tq_web_wrong_key__deps: ['$TQ'],
  tq_web_wrong_key: function() {
    var hook = TQ.hook('wrongKey');
    if (hook) hook();
  },

  tq_web_deal: function() {
    var deal = Module['tqDeal'];
    return typeof deal === 'number' ? deal : NaN;
  },
});
