// The page side of the browser backend: the canvas, the page's events, the
// title and icon, WebAudio, and the end of the program (see web_js.h).
//
// The page provides Module.tqPage: { canvas, clientSize(w, h), title(text),
// icon(url), fixedFrame(), audio() -> AudioContext or null, ended(code) }, and
// may provide paused(bool) (the game stands still while the page is hidden)
// and lcd(rows, {level, totalScore, gameOver}) (the LCD's four rows as text,
// when they changed, at most once per pause of the game). Module.tqDeal, a
// whole number 0..4294967295 set before callMain, fixes the run's deals.
// Events wait in a queue until the game's next pause takes them; nothing here
// calls into the program, so the game's stack is the only one that runs it.
mergeInto(LibraryManager.library, {
  $TQ: {
    queue: [],      // kind, a, b for each event
    rows: null,     // KeyboardEvent.code -> row of the key table
    context: null,  // the canvas's 2D context
    waves: {},      // decoded sounds by path
    wake: null,     // resumes the game's stack waiting in tq_web_wait_event
    push: function(kind, a, b) {
      TQ.queue.push(kind, a, b);
      if (TQ.wake) {
        var wake = TQ.wake;
        TQ.wake = null;
        wake();
      }
    },
    // A change of visibility, with the page time it happened at (s, us).
    pushVisibility: function() {
      var t = performance.now();
      var s = Math.floor(t / 1000);
      TQ.push(document.visibilityState === 'hidden' ? 7 : 8, s, Math.round((t - 1000 * s) * 1000));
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
    UTF8ToString(codes).split(' ').forEach(function(name, row) {
      if (name && !TQ.rows.has(name)) TQ.rows.set(name, row);
    });
    TQ.context = page.canvas.getContext('2d', {alpha: false});
    function onKey(down) {
      return function(e) {
        var row = TQ.rows.get(e.code);
        if (row === undefined) return;
        // The browser keeps its own shortcuts (reload, new tab...).
        if (!e.ctrlKey && !e.altKey && !e.metaKey) e.preventDefault();
        if (e.repeat) return;
        TQ.push(down ? 4 : 5, row, 0);
      };
    }
    window.addEventListener('keydown', onKey(true));
    window.addEventListener('keyup', onKey(false));
    window.addEventListener('blur', function() { TQ.push(3, 0, 0); });
    window.addEventListener('focus', function() { TQ.push(2, 0, 0); });
    // The game's time stands still while the page is hidden; a page shown
    // again may have lost what its canvas showed.
    document.addEventListener('visibilitychange', function() {
      TQ.pushVisibility();
      if (document.visibilityState === 'visible') TQ.push(1, 0, 0);
    });
    if (document.visibilityState === 'hidden') TQ.pushVisibility();
    page.canvas.addEventListener('contextrestored', function() { TQ.push(1, 0, 0); });
    // Leaving the page closes the window.
    window.addEventListener('pagehide', function() { TQ.push(6, 0, 0); });
    // The page's buttons hold keys too, as keys of their own.
    Module.tqHoldKey = function(code, down) {
      var row = TQ.rows.get(code);
      if (row !== undefined) TQ.push(down ? 4 : 5, row, 1);
    };
  },

  tq_web_take_events__deps: ['$TQ'],
  tq_web_take_events: function(out, max) {
    var n = Math.min(max, TQ.queue.length / 3);
    if (n > 0) HEAP32.set(TQ.queue.splice(0, 3 * n), out >> 2);
    return n;
  },

  tq_web_wait_event__deps: ['$TQ'],
  tq_web_wait_event: function() {
    // Always through handleSleep: Asyncify calls this again when it resumes.
    Asyncify.handleSleep(function(wakeUp) {
      if (TQ.queue.length > 0) wakeUp();
      else TQ.wake = wakeUp;
    });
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
  tq_web_lcd: function(rows, level, totalScore, gameOver) {
    var hook = TQ.hook('lcd');
    if (hook) {
      hook(UTF8ToString(rows).split('\n'), {level: level, totalScore: totalScore, gameOver: gameOver !== 0});
    }
  },

  tq_web_deal: function() {
    var deal = Module['tqDeal'];
    return typeof deal === 'number' ? deal : NaN;
  },
});
