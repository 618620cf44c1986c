// The program on the page: sound, the start at the first key or tap (which is
// the page's own and never reaches the game), which keys go to the game, what
// the page does with what the game tells it, the end of the program, the
// offline copy.
'use strict';
(function(app) {
  var canvas = app.$('screen'), startOverlay = app.$('start'), endedOverlay = app.$('ended');

  // --- sound: browsers let it start only from a key or a tap ---
  var audio = null;
  function wakeAudio() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!audio && Context) audio = new Context();
    if (audio && audio.state === 'suspended') audio.resume();
  }

  // --- starting: at the first key or tap (so the title's beeps sound) ---
  var ready = false, wanted = app.query.get('autostart') === '1', started = false, startKey = null;
  function start() {
    if (started) return;
    started = true;
    startOverlay.classList.add('hidden');
    if (app.pageDeal !== null) Module.tqDeal = app.pageDeal;
    Module.callMain([]);
    // The first visit's rules, once the program has drawn its title (laid out
    // sooner, they hold the program's start back).
    if (app.rulesFirst && !app.menuOpen()) app.showRules();
    app.rulesFirst = false;
  }
  // Browsers let sound out at a key, a mouse press or the end of a tap, each
  // in its own way, so each of them tries; the game starts at a key or a
  // click (the end of a tap), by when the sound has been let out. The page's
  // own controls do not start it, but the rules' Play button does.
  function gesture(e) {
    wakeAudio();
    if (started || (e.type !== 'keydown' && e.type !== 'click')) return;
    var onControl = e.target && e.target.closest && e.target.closest('#bar, #settings, .panel') &&
                    !e.target.closest('.play');
    if (onControl) return;
    if (e.type === 'keydown') {
      // The browser's shortcuts (reload, new tab...) and moves between controls start nothing.
      if (e.ctrlKey || e.altKey || e.metaKey || /^(Tab|Shift|Control|Alt|Meta)/.test(e.key)) return;
      startKey = e;  // the page's, not the game's
      if (app.menuOpen()) app.closePanel(true);
    }
    wanted = true;
    if (ready) start();
  }
  ['keydown', 'pointerdown', 'pointerup', 'touchend', 'click'].forEach(function(type) {
    window.addEventListener(type, gesture, true);
  });
  // A control of the page that starts the program (Play a friend), from its own tap.
  app.start = function() {
    wanted = true;
    if (ready) start();
  };
  app.started = function() { return started; };

  // The keys that go to the game: not the one that started the page, none
  // while a menu is open, and not Enter or Space on a focused control.
  function keyForGame(e) {
    if (e === startKey || app.menuOpen()) return false;
    var el = document.activeElement;
    var control = el && el !== canvas && el !== document.body &&
                  el.matches('button, input, select, textarea, a[href], [tabindex]:not([tabindex="-1"])');
    return !(control && /^(Enter|NumpadEnter|Space)$/.test(e.code));
  }
  // A control clicked with a pointer gives the keyboard back to the game.
  ['bar', 'settings'].forEach(function(id) {
    app.$(id).addEventListener('click', function(e) {
      if (e.detail > 0 && !app.menuOpen()) canvas.focus({preventScroll: true});
    });
  });

  // --- what the game tells the page ---
  var over = false;
  function lcd(rows, info) {
    app.inGame = !info.title && !info.gameOver;
    app.showCards(rows);
    if (info.gameOver && !over) app.gameEnded(info);
    over = info.gameOver;
    app.showShare(info.gameOver);
    app.keepAwake(app.inGame);
    app.speak(rows, info);
  }

  function ended(text) {
    app.inGame = false;
    app.keepAwake(false);
    endedOverlay.firstChild.textContent = text;
    endedOverlay.classList.remove('hidden');
  }
  app.$('again').addEventListener('click', function() { location.reload(); });
  endedOverlay.addEventListener('click', function(e) { if (e.target === endedOverlay) location.reload(); });

  // --- installed and offline: the manifest and the service worker, only when served ---
  if (app.served) {
    var manifest = document.createElement('link');
    manifest.rel = 'manifest';
    manifest.href = 'manifest.webmanifest';
    document.head.appendChild(manifest);
    if ('serviceWorker' in navigator) {
      window.addEventListener('load', function() {
        navigator.serviceWorker.register('sw.js').catch(function(e) { console.warn('no offline copy: ' + e); });
      });
    }
  }

  app.audio = function() { return audio; };
  app.keyForGame = keyForGame;
  app.lcd = lcd;
  app.ended = ended;
  if (app.endedFirst) ended(app.endedFirst);
  // The program's runtime is ready (module.js): it asks for a key or a tap,
  // or starts at once.
  app.onRuntime = function() {
    ready = true;
    startOverlay.textContent = (app.settings.sound ? 'Press a key or tap to start, with sound'
                                                   : 'Press a key or tap to start') +
                               (app.pageDeal === null ? '' : ' (deal ' + app.pageDeal + ')');
    if (wanted) return start();
    if (app.rulesFirst) app.showRules();
    app.rulesFirst = false;
  };
  if (app.runtimeReady) app.onRuntime();
  // Laid out at the first frame, not while the page is read: the program's
  // script runs sooner, and the layout falls in its wait for its code.
  requestAnimationFrame(app.fit);
})(window.TQ316 = window.TQ316 || {});
