// The game against a friend, on the page's own server: "Play a friend" makes a
// room and shows its link (the page with ?room=CODE), a QR code of it and the
// share button; opening such a link joins the room at the start's tap (which
// also lets the sound out). The seat's resume token is kept in
// sessionStorage and the room's link stands in the address bar while the room
// lasts, so that a reload takes the seat back. The single file from disk has
// no server, and no friend game.
'use strict';
(function(app) {
  var button = app.$('friend'), panel = app.$('room'), note = app.$('room-note'), invite = app.$('room-invite');
  var link = app.$('room-link'), qr = app.$('qr'), page = Module.tqPage;
  var KEPT = 'tq316-friend';
  app.roomLink = null;
  if (!app.served) return;
  button.classList.remove('hidden');

  function kept() {
    try { return JSON.parse(sessionStorage.getItem(KEPT)); } catch (e) { return null; }
  }
  function keep(room) {
    try {
      if (room) sessionStorage.setItem(KEPT, JSON.stringify(room));
      else sessionStorage.removeItem(KEPT);
    } catch (e) {}
  }
  // The page's address with the room's code (or none) in place of what asked for it.
  function address(code) {
    var q = new URLSearchParams(location.search);
    ['room', 'friend', 'autostart'].forEach(function(k) { q.delete(k); });
    if (code) q.set('room', code);
    var s = q.toString();
    history.replaceState(null, '', location.pathname + (s ? '?' + s : ''));
  }
  app.friendLink = function(code) { return location.href.split(/[?#]/)[0] + '?room=' + code; };

  // ?room=CODE joins (with the token kept for that room, after a reload);
  // ?friend=new makes a room (the page loaded anew for it from a game).
  var asked = (app.query.get('room') || '').toUpperCase(), mine = kept();
  var code = /^[A-Z][2-9A-HJ-NP-Z]{10}$/.test(asked) ? asked : null;
  var back = mine && mine.code === code;  // this page's seat of the room, after a reload
  var friend = code ? {code: code, token: back ? String(mine.token) : ''}
                    : app.query.get('friend') === 'new' ? {code: '', token: ''} : null;
  function play(f) {
    friend = f;
    Module.tqFriend = f;
    app.friendMode = true;
    button.classList.add('hidden');
  }
  if (friend) play(friend);

  button.addEventListener('click', function() {
    if (!app.started()) {
      play({code: '', token: ''});
      app.start();
    } else {
      // The program runs its friend game before its title: a new start of the page.
      app.leave(function() { location.search = 'friend=new&autostart=1'; });
    }
  });

  function show() {
    panel.classList.toggle('hidden', note.classList.contains('hidden') && invite.classList.contains('hidden'));
    app.fit();
  }
  function say(text) {
    note.textContent = text;
    note.classList.toggle('hidden', !text);
    show();
  }
  function inviting(on, code) {
    app.roomLink = on ? app.friendLink(code) : null;
    invite.classList.toggle('hidden', !on);
    app.showShare(false);
    show();
    if (!on) return;
    link.href = link.textContent = app.roomLink;
    var draw = function() {
      var px = Math.max(2, Math.round(4 * (window.devicePixelRatio || 1)));
      var side = window.tqQrDraw(qr, app.roomLink, px);
      qr.style.width = qr.style.height = side * 4 + 'px';
      app.fit();
    };
    if (window.tqQrDraw) return draw();
    var script = document.createElement('script');
    script.src = 'qr.js';
    script.onload = draw;
    document.head.appendChild(script);
  }

  // --- what the link tells the page ---
  var opened = false, joined = false;
  page.room = function(c, token, seat) {
    keep({code: c, token: token, seat: seat});
    address(c);
    if (seat === 0 && !joined) inviting(true, c);
  };
  page.friend = function(n) {
    if (n === 0) return;
    joined = true;
    if (app.roomLink) inviting(false);
  };
  page.link = function(state, closeCode) {
    if (state === 'open') {
      opened = true;
      say('');
    } else if (state === 'retrying') {
      say('The connection to the server is lost: trying again\u2026');
    } else if (closeCode === 1006) {
      say(opened ? 'The connection to the server is lost.'
                 : 'A game against a friend needs the network: the server cannot be reached.');
    }
  };
  page.friendEnded = function() {
    keep(null);
    address(null);
    inviting(false);
    app.friendMode = false;
    button.classList.remove('hidden');
    setTimeout(function() { if (!app.friendMode) say(''); }, 5000);
  };

  // The start's word for a room's link, once the program's runtime is ready
  // (start.js asks then for a key or a tap; it may have asked already).
  function joinWord() {
    if (!friend || !friend.code) return;
    app.$('start').textContent = navigator.onLine === false
        ? 'You are offline: a game against a friend needs the network'
        : back && mine.seat === 0 ? 'Press a key or tap to go back to your room (' + friend.code + ')'
        : 'Press a key or tap to join your friend\'s game (room ' + friend.code + ')';
  }
  var onRuntime = app.onRuntime;
  app.onRuntime = function() {
    onRuntime();
    joinWord();
  };
  if (app.runtimeReady) joinWord();
})(window.TQ316 = window.TQ316 || {});
