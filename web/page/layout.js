// The page's layout: on a phone (a touch screen or a narrow window) the LCD
// alone, enlarged, with the card buttons (in portrait at the bottom, under the
// thumbs; in landscape under the cards they play); elsewhere the whole device,
// by whole device pixels. Inside the safe area (notch, rounded corners).
'use strict';
(function(app) {
  var body = document.body, canvas = app.$('screen'), device = app.$('device'), cards = app.$('cards');
  // The LCD panel with a little of its frame, in the game's pixels; the
  // character cell (column c, row r) starts at (123 + 32c, 86 + 32r).
  app.LCD = {x: 105, y: 68, w: 676, h: 164};
  app.cellLeft = function(column) { return 123 + 32 * column; };
  app.touch = app.query.get('buttons') === '1' || window.matchMedia('(pointer: coarse)').matches;
  cards.classList.toggle('hidden', !app.touch);
  app.phone = function() {
    var p = app.query.get('phone');
    return p ? p === '1' : app.touch || window.innerWidth < 700;
  };
  // The window's size before the game sets it, so the page does not jump.
  if (app.settings.large) {
    canvas.width = 1280;
    canvas.height = 560;
  }

  // An element's height with its margins; an automatic margin (the one that
  // pushes the cards to the bottom in portrait) counts as none.
  function outerHeight(el) {
    var style = getComputedStyle(el);
    var auto = /^auto/.test(el.style.marginTop || '') || body.classList.contains('portrait') && el === cards;
    return el.offsetHeight + (auto ? 0 : parseFloat(style.marginTop)) + parseFloat(style.marginBottom);
  }

  app.fit = function() {
    var dpr = window.devicePixelRatio || 1;
    var style = getComputedStyle(body);
    var inset = {l: parseFloat(style.paddingLeft) || 0, r: parseFloat(style.paddingRight) || 0,
                 t: parseFloat(style.paddingTop) || 0, b: parseFloat(style.paddingBottom) || 0};
    var vv = window.visualViewport;
    var vw = (vv ? vv.width : window.innerWidth) - inset.l - inset.r;
    var vh = (vv ? vv.height : window.innerHeight) - inset.t - inset.b;
    var isPhone = app.phone(), portrait = isPhone && vh > vw;
    body.classList.toggle('phone', isPhone);
    body.classList.toggle('portrait', portrait);
    // The large window shows more of the device, which a phone does not show.
    app.$('large-box').classList.toggle('hidden', isPhone);
    // The card buttons first: in portrait a quarter of the width each and
    // taller than wide; elsewhere square, smaller when the height is short.
    var gap = 10, w, h;
    if (portrait) {
      w = Math.min(120, Math.floor((vw - 16 - 3 * gap) / 4));
      h = Math.round(Math.max(w, Math.min(1.3 * w, vh / 6)));
    } else {
      w = h = Math.max(48, Math.min(isPhone ? 88 : 76, Math.floor((vw - 16 - 3 * 12) / 4), Math.floor(vh / 6)));
      gap = w >= 64 ? 14 : 10;
    }
    Array.prototype.forEach.call(cards.children, function(b) {
      b.style.width = w + 'px';
      b.style.height = h + 'px';
      b.style.fontSize = Math.round(Math.min(w, h) * 0.36) + 'px';
    });
    cards.style.gap = gap + 'px';
    var others = 0;
    ['caption', 'cards', 'bar', 'settings'].forEach(function(id) { others += outerHeight(app.$(id)); });
    // The room's link and note, while the game against a friend shows them.
    if (!app.$('room').classList.contains('hidden')) others += outerHeight(app.$('room'));
    var area = isPhone ? app.LCD : {x: 0, y: 0, w: canvas.width, h: canvas.height};
    var roomW = Math.max(1, vw - (isPhone ? 12 : 16));
    var roomH = Math.max(1, vh - others - (isPhone ? (portrait ? 24 : 8) : 16));
    var exact = Math.min(roomW / area.w, roomH / area.h);
    // Crisp: whole device pixels per game pixel; at a density of 2 or more any
    // factor looks sharp enough, and filling the width matters more on a phone.
    var scale = Math.floor(exact * dpr);
    var css = isPhone && dpr >= 2 ? exact : scale >= 1 ? scale / dpr : exact;
    canvas.style.width = canvas.width * css + 'px';
    canvas.style.height = canvas.height * css + 'px';
    canvas.style.marginLeft = -area.x * css + 'px';
    canvas.style.marginTop = -area.y * css + 'px';
    device.style.width = area.w * css + 'px';
    device.style.height = area.h * css + 'px';
    body.dataset.cell = String(32 * css);
    fitted = canvas.width + 'x' + canvas.height;
    // In landscape the buttons move under the cards they play (columns 15 to
    // 18 of the LCD), as far as the width allows.
    cards.style.transform = '';
    if (isPhone && !portrait && app.touch) {
      var lcd = device.getBoundingClientRect(), row = cards.getBoundingClientRect();
      var under = lcd.left + ((app.cellLeft(15) + app.cellLeft(19)) / 2 - area.x) * css;
      var shift = under - (row.left + row.width / 2);
      shift = Math.max(inset.l + 4 - row.left, Math.min(inset.l + vw - 4 - row.right, shift));
      cards.style.transform = 'translateX(' + Math.round(shift) + 'px)';
    }
  };

  // The game has sized the canvas: fitted again only when the size changed,
  // and not before the first frame's fit (start.js), which is still to come
  // (laying the page out in the middle of the program's start-up would hold
  // its title back).
  var fitted = null;
  app.fitCanvas = function() {
    if (fitted === null || fitted === canvas.width + 'x' + canvas.height) return;
    app.fit();
  };

  // The LCD's cell under a point of the page (client css px), or null.
  app.cellAt = function(x, y) {
    var r = canvas.getBoundingClientRect();
    if (r.width === 0) return null;
    var gx = (x - r.left) / r.width * canvas.width, gy = (y - r.top) / r.height * canvas.height;
    var column = Math.floor((gx - 123) / 32), row = Math.floor((gy - 86) / 32);
    return column >= 0 && column < 20 && row >= 0 && row < 4 ? {column: column, row: row} : null;
  };

  // The viewport settles after the load on a phone (bars, zoom): fit again at
  // every change, and once more at the next frame after it.
  function refit() {
    app.fit();
    requestAnimationFrame(app.fit);
  }
  window.addEventListener('resize', refit);
  window.addEventListener('orientationchange', refit);
  window.addEventListener('load', refit);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', refit);
  document.addEventListener('fullscreenchange', refit);
  // A move to a screen of another pixel density changes the whole-number scale.
  (function watchDensity() {
    var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    if (query.addEventListener) query.addEventListener('change', function() { app.fit(); watchDensity(); }, {once: true});
  })();

  // --- fullscreen, where the browser has it and the page is not an installed app ---
  var fullscreen = app.$('fullscreen');
  if (document.fullscreenEnabled && !window.matchMedia('(display-mode: standalone)').matches) {
    fullscreen.classList.remove('hidden');
    fullscreen.addEventListener('click', function() {
      if (document.fullscreenElement) document.exitFullscreen();
      else document.documentElement.requestFullscreen({navigationUI: 'hide'}).catch(function() {});
    });
    document.addEventListener('fullscreenchange', function() {
      fullscreen.textContent = document.fullscreenElement ? 'Leave fullscreen' : 'Fullscreen';
    });
  }
})(window.TQ316 = window.TQ316 || {});
