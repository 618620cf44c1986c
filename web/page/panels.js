// The page's menus (the rules, the question before a game is lost): one at a
// time, over the game, which stands still while one is open (the backend's
// pause, as for a hidden page). Esc closes a menu; the rest of the page is out
// of reach meanwhile. A new menu is a <section class="panel"> opened with
// app.openPanel. And what leaves the page (a new deal, a setting) asks first
// when a game would be lost.
'use strict';
(function(app) {
  var open = null, onClose = null;
  var behind = ['device', 'caption', 'room', 'cards', 'bar', 'settings'];
  app.menuOpen = function() { return open !== null; };
  // Tells the game, once it runs, that a menu covers it or no longer does.
  function tellGame(covered) {
    if (window.Module && Module.tqMenu) Module.tqMenu(covered);
  }

  // `closed` runs when the menu closes otherwise than by its own action.
  app.openPanel = function(panel, focus, closed) {
    if (open === panel) return;
    var covered = open !== null;
    if (open) open.classList.add('hidden');
    open = panel;
    onClose = closed || null;
    panel.classList.remove('hidden');
    behind.forEach(function(id) { app.$(id).inert = true; });
    (focus || panel.querySelector('button')).focus();
    if (!covered) tellGame(true);
  };
  app.closePanel = function(done) {
    if (!open) return;
    open.classList.add('hidden');
    open = null;
    behind.forEach(function(id) { app.$(id).inert = false; });
    var then = onClose;
    onClose = null;
    if (!done && then) then();
    tellGame(false);
    // Back to the game, so that Space and Enter play again.
    app.$('screen').focus({preventScroll: true});
  };
  document.addEventListener('keydown', function(e) {
    if (open && e.key === 'Escape') {
      e.preventDefault();
      app.closePanel();
    }
  });
  document.addEventListener('click', function(e) {
    if (open && e.target.closest && e.target.closest('.panel .close')) app.closePanel();
  });

  // --- the rules: laid out when first opened (not while the page is read) ---
  var rules = app.$('rules');
  app.showRules = function() {
    if (!rules.firstElementChild) rules.appendChild(app.$('rules-sheet').content.cloneNode(true));
    app.openPanel(rules, rules.querySelector('.play'));
    app.save('tq316-rules-seen', 1);
  };
  app.rulesFirst = app.load('tq316-rules-seen', 0) !== 1 && app.query.get('rules') !== '0';
  app.$('howto').addEventListener('click', app.showRules);

  // --- nothing lost without asking: a reload or a new deal mid-game ---
  app.inGame = false;
  var leaving = false, going = null;
  // Runs `go` (which leaves the page), asking first when a game is in progress;
  // `stay` runs when the player keeps the game.
  app.leave = function(go, stay) {
    going = go;
    if (!app.inGame) return away();
    app.openPanel(app.$('confirm'), app.$('confirm').querySelector('.close'), stay);
  };
  function away() {
    leaving = true;
    going();
  }
  app.$('confirm-yes').addEventListener('click', function() {
    app.closePanel(true);
    away();
  });
  // The settings boxes: each changes a setting that only a new start of the
  // program takes, so the page loads again.
  ['large', 'sound', 'vibrate'].forEach(function(name) {
    var box = app.$(name);
    box.checked = app.settings[name] === 1;
    box.addEventListener('change', function() {
      app.settings[name] = box.checked ? 1 : 0;
      app.save('tq316-settings', app.settings);
      if (name === 'vibrate') return;  // the page's own, at once
      app.query.set(name, box.checked ? '1' : '0');
      app.leave(function() { location.search = app.query.toString(); }, function() {
        box.checked = !box.checked;
        app.settings[name] = box.checked ? 1 : 0;
        app.save('tq316-settings', app.settings);
        app.query.set(name, box.checked ? '1' : '0');
      });
    });
  });
  // Today's deal starts a new game.
  app.$('deal').textContent = app.pageDeal === null ? '' : 'deal ' + app.pageDeal;
  app.$('today').addEventListener('click', function() {
    app.query.set('deal', String(app.todaysDeal()));
    app.query.delete('autostart');
    app.leave(function() { location.search = app.query.toString(); });
  });
  // The browser's own reload, back and close ask too.
  window.addEventListener('beforeunload', function(e) {
    if (app.inGame && !leaving) {
      e.preventDefault();
      e.returnValue = '';
    }
  });
})(window.TQ316 = window.TQ316 || {});
