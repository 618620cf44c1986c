// Your four cards as buttons: each shows the card it plays (from the LCD's
// text) and holds its key while touched; the cards on the LCD itself play too.
'use strict';
(function(app) {
  var buttons = Array.prototype.slice.call(app.$('cards').querySelectorAll('button'));
  var canvas = app.$('screen');
  app.SUITS = {'\u2660': 'spades', '\u2663': 'clubs', '\u2665': 'hearts', '\u2666': 'diamonds'};
  var RANKS = {A: 'ace', T: '10', J: 'jack', Q: 'queen', K: 'king'};
  // The card shown in `column` with its suit in `suitRow` and its rank below, or null.
  app.cardAt = function(rows, column, suitRow) {
    var suit = rows[suitRow][column], rank = rows[suitRow + 1][column];
    return app.SUITS[suit] && 'A23456789TJQK'.indexOf(rank) >= 0 ? {suit: suit, rank: rank} : null;
  };
  app.cardWords = function(card) { return (RANKS[card.rank] || card.rank) + ' of ' + app.SUITS[card.suit]; };

  // Your slot s is column 15 + s of rows 2 (suit) and 3 (rank); the piles sit
  // above your first and last. Off the field (the title, a level screen) the
  // buttons are the keys 1 to 4.
  app.showCards = function(rows) {
    var field = [15, 16, 17, 18].some(function(c) { return app.cardAt(rows, c, 2) || app.cardAt(rows, c, 0); });
    buttons.forEach(function(b, s) {
      var card = app.cardAt(rows, 15 + s, 2);
      var text = card ? card.suit + card.rank : field ? '' : String(s + 1);
      if (b.dataset.card === text && b.firstChild) return;
      b.dataset.card = text;
      b.textContent = '';
      [card ? card.suit : '', card ? card.rank : text].forEach(function(part) {
        var span = document.createElement('span');
        span.textContent = part;
        b.appendChild(span);
      });
      b.classList.toggle('empty', field && !card);
      b.setAttribute('aria-label', card ? app.cardWords(card) : 'card ' + (s + 1));
    });
  };

  function hold(code, down) {
    if (window.Module && Module.tqHoldKey) Module.tqHoldKey(code, down);
    buttons.forEach(function(b) { if (b.dataset.code === code) b.classList.toggle('held', down); });
  }
  // Each press of a pointer holds one key until that pointer lets go.
  var held = new Map();  // pointer id -> key code
  function press(target, code, e) {
    e.preventDefault();
    if (held.has(e.pointerId)) return;
    target.setPointerCapture(e.pointerId);
    held.set(e.pointerId, code);
    hold(code, true);
  }
  function letGo(e) {
    var code = held.get(e.pointerId);
    if (code === undefined) return;
    held.delete(e.pointerId);
    hold(code, false);
  }
  var pointedAt = -Infinity;
  buttons.forEach(function(b) {
    b.addEventListener('pointerdown', function(e) {
      pointedAt = performance.now();
      press(b, b.dataset.code, e);
    });
    // A button pressed without a pointer (Enter, Space, a screen reader) is a tap.
    b.addEventListener('click', function() {
      if (performance.now() - pointedAt < 1000) return;
      hold(b.dataset.code, true);
      hold(b.dataset.code, false);
    });
  });
  // The LCD's own cells of your cards: columns 15 to 18, rows 2 and 3.
  canvas.addEventListener('pointerdown', function(e) {
    var cell = app.cellAt(e.clientX, e.clientY);
    if (cell && cell.row >= 2 && cell.column >= 15 && cell.column <= 18) {
      press(canvas, 'Digit' + (cell.column - 14), e);
    }
  });
  [canvas].concat(buttons).forEach(function(el) {
    ['pointerup', 'pointercancel', 'lostpointercapture'].forEach(function(t) { el.addEventListener(t, letGo); });
    el.addEventListener('contextmenu', function(e) { e.preventDefault(); });
  });
  app.showCards(['', '', '', ''].map(function() { return new Array(21).join(' '); }));
})(window.TQ316 = window.TQ316 || {});
