// The page side of the friend game's link (see web_link_js.h): the browser's
// WebSocket to the room server.
//
// Each of the server's text frames is read from its JSON and checked as
// exactly as the native backends' reader checks it (platform/kit/
// server_frames.cpp: the members of its type and no others, "t" first, none
// twice, integers in their ranges, no fraction or exponent, ASCII only), then
// queued as the numbers of link_numbers.h; a frame that is none of protocol v1
// closes the connection (1002), as on the desktop. A link event ends the
// game's wait at once (tq_web_link_wait). What the page's side adds to the
// one connection the game sees:
// - A connection lost without a close frame (1006) once the seat is taken is
//   made again with the seat's token, after 0.25, 0.5, 1, 2, 4, 4... s and at
//   once when the page is shown again, for as long as the room keeps a lost
//   seat (its grace of 20 s, and a little); the game hears of the loss only
//   when that fails. A close with a code of the server's is final.
// - While the page is hidden or a menu of the page covers the game, the
//   server hears {"t":"away","on":true} (the deal stands still for both, and
//   the friend sees the waiting mark), and "on":false when it goes on.
// The page may provide Module.tqPage.room(code, token, seat) (a seat taken:
// the page shows the room's link and keeps the token), .friend(n) (the
// friend's presence changed: 0 none yet, 1 here, 2 away), .link(state, code)
// ('open', 'retrying', 'closed' with the close code) and .friendEnded(how)
// (the game against the friend is over, a FriendEnd; the title follows).
// It sets Module.tqFriend = {code, token} before callMain to play a friend
// (code '' makes a room). For the benchmarks: Module.tqLinkPoll makes a link
// event wait for the end of the game's 5 ms poll, as a plain sleep would, and
// Module.tqLinkOnPage puts the next connection on the page's own WebSocket.
// The WebSocket is in a worker of its own (openSocket), where the page can
// make one, since the browser holds a page's network events back during a touch.
mergeInto(LibraryManager.library, {
  $TQLink__deps: ['$TQ'],
  $TQLink: {
    queue: [],        // {n: the numbers, text} of each event, in order
    socket: null,     // the connection, while there is one
    url: '',          // what the game opened
    room: null,       // {code, token} once the room gave the seat
    seated: false,    // this connection's seat is taken (it may send more than its hello)
    bye: false,       // the server said bye: its close is final
    lostAt: 0,        // page time the connection was lost, while it is made again
    tries: 0,
    retry: null,      // the timer of the next try
    friend: 0,        // the friend's presence in the last state
    still: false,     // the page is hidden or covered by a menu
    menu: false,
    listening: false,
    PHASES: ['wait', 'intro', 'count', 'play', 'result', 'over'],
    CAUSES: ['', 'join', 'deal', 'count', 'turnup', 'play', 'away', 'back', 'resume', 'end', 'again'],
    REFUSALS: ['wrong', 'locked', 'stale', 'phase'],
    BYES: ['shutdown', 'ended', 'walkover', 'timeout'],
    STATE: ['t', 'ver', 'phase', 'deal', 'you', 'opp', 'piles', 'decks', 'count', 'friend', 'grace', 'lock',
            'winner', 'score', 'totals', 'again', 'ev', 'by', 'slot', 'pile', 'seq'],
    COUNT: 37,        // kLinkNumbers
    TOP: 2147483647,  // a seq's and a ver's top
    GRACE_MS: 25000,  // how long a lost seat is tried again

    // {n, text} for one frame's text, or null when it is not exactly a frame of protocol v1.
    read: function(text) {
      if (text.length > 512 || /[^\x00-\x7f]/.test(text)) return null;
      var v;
      try { v = JSON.parse(text); } catch (e) { return null; }
      if (!v || typeof v !== 'object' || Array.isArray(v)) return null;
      var keys = Object.keys(v);
      // What JSON.parse forgives: a member twice (the last one wins), a number
      // with a fraction or an exponent. Outside the strings, a frame has
      // neither a dot nor an e, and one colon per member.
      var bare = text.replace(/"(?:[^"\\]|\\.)*"/g, '""');
      if (/[.eE]/.test(bare) || (bare.match(/:/g) || []).length !== keys.length || keys[0] !== 't') return null;
      var L = TQLink, n = [], i;
      for (i = 0; i < L.COUNT; ++i) n.push(0);
      function int(x, low, high) { return typeof x === 'number' && Number.isInteger(x) && x >= low && x <= high; }
      function ints(a, length, low, high) {
        if (!Array.isArray(a) || a.length !== length) return false;
        for (var j = 0; j < length; ++j) if (!int(a[j], low, high)) return false;
        return true;
      }
      function exactly(names) {
        if (keys.length !== names.length) return false;
        for (var j = 0; j < names.length; ++j) if (!Object.prototype.hasOwnProperty.call(v, names[j])) return false;
        return true;
      }
      function named(x, names) { return typeof x === 'string' ? names.indexOf(x) : -1; }
      function put(at, values) { for (var j = 0; j < values.length; ++j) n[at + j] = values[j]; }
      n[0] = 2;
      if (v.t === 'state') {
        var p = v.piles, cards = function(a) { return ints(a, 4, 0, 27) && a.indexOf(1) < 0; };
        if (!exactly(L.STATE) || !Array.isArray(p) || p.length !== 2) return null;
        for (i = 0; i < 2; ++i) if (!ints(p[i], 2, 0, 27) || p[i][0] === 1 || p[i][1] > 1) return null;
        var phase = named(v.phase, L.PHASES), ev = named(v.ev, L.CAUSES);
        if (!int(v.ver, 1, L.TOP) || phase < 0 || !int(v.deal, 0, 5) || !cards(v.you) || !cards(v.opp) ||
            !ints(v.decks, 2, 0, 26) || !int(v.count, 0, 3) || !int(v.friend, 0, 2) || !int(v.grace, 0, 20) ||
            !int(v.lock, 0, 1000) || !int(v.winner, -1, 2) || !int(v.score, 0, 29) || !ints(v.totals, 2, 0, 145) ||
            !ints(v.again, 2, 0, 1) || ev < 0 || !int(v.by, -1, 1) || !int(v.slot, -1, 3) || !int(v.pile, -1, 1) ||
            !int(v.seq, -1, L.TOP)) {
          return null;
        }
        n[2] = 1;
        put(5, [v.ver, phase, v.deal]);
        put(8, v.you);
        put(12, v.opp);
        put(16, [p[0][0], p[0][1], p[1][0], p[1][1]]);
        put(20, v.decks);
        put(22, [v.count, v.friend, v.grace, v.lock, v.winner, v.score]);
        put(28, v.totals);
        put(30, v.again);
        put(32, [ev, v.by, v.slot, v.pile, v.seq]);
        return {n: n, text: ''};
      }
      if (v.t === 'room') {
        if (!exactly(['t', 'code', 'seat', 'token']) || typeof v.code !== 'string' || typeof v.token !== 'string' ||
            !/^[A-Z][23456789ABCDEFGHJKLMNPQRSTUVWXYZ]{10}$/.test(v.code) || !int(v.seat, 0, 1) ||
            !/^[0-9a-fA-F]{32}$/.test(v.token)) {
          return null;
        }
        n[2] = 0;
        n[3] = v.seat;
        return {n: n, text: v.code + ' ' + v.token};
      }
      if (v.t === 'refused') {
        var why = named(v.why, L.REFUSALS);
        if (!exactly(['t', 'seq', 'why']) || !int(v.seq, 0, L.TOP) || why < 0) return null;
        put(2, [2, v.seq, why]);
        return {n: n, text: ''};
      }
      if (v.t === 'pong') {
        if (!exactly(['t', 'seq']) || !int(v.seq, 0, L.TOP)) return null;
        put(2, [3, v.seq]);
        return {n: n, text: ''};
      }
      if (v.t === 'bye') {
        var bye = named(v.why, L.BYES);
        if (!exactly(['t', 'why']) || bye < 0) return null;
        put(2, [4, 0, bye]);
        return {n: n, text: ''};
      }
      return null;
    },

    push: function(n, text) {
      TQLink.queue.push({n: n, text: text || ''});
      // A wait of the link ends now, on a task of its own (a microtask of this event's).
      var wait = TQ.waiting;
      if (wait && wait.link) Promise.resolve().then(wait.end);
    },
    event: function(kind, code) {
      var n = [];
      for (var i = 0; i < TQLink.COUNT; ++i) n.push(0);
      n[0] = kind;
      n[1] = code || 0;
      TQLink.push(n, '');
    },
    tell: function(name, a, b, c) {
      var hook = TQ.hook(name);
      if (hook) hook(a, b, c);
    },
    // The page's own scheme: a page that came over TLS speaks TLS to its server too.
    address: function(url) { return location.protocol === 'https:' ? url.replace(/^ws:/, 'wss:') : url; },
    send: function(message) {
      var s = TQLink.socket;
      if (s && s.readyState === 1) s.send(message);
    },
    // The connection, on a WebSocket in a worker of its own where the page can
    // make one: the browser holds a page's network events back while a touch
    // lasts (a tap's answer came some 45 ms late, at the touch's end), but not
    // the messages that a worker posts. The worker's socket looks like a
    // WebSocket to the rest (readyState, send, close, onopen, onmessage, onclose).
    WORKER: 'var ws = null;' +
            'onmessage = function(e) {' +
            '  var m = e.data;' +
            '  if (m && m.url) {' +
            '    try { ws = new WebSocket(m.url); } catch (x) { postMessage({closed: 1006}); return; }' +
            '    ws.onopen = function() { postMessage({open: 1}); };' +
            '    ws.onmessage = function(ev) { postMessage({data: ev.data}); };' +
            '    ws.onclose = function(ev) { postMessage({closed: ev.code}); };' +
            '  } else if (m === null) {' +
            '    if (!ws || ws.readyState > 1) return close();' +
            '    ws.onclose = function() { close(); };' +
            '    ws.close(1000);' +
            '  } else if (ws && ws.readyState === 1) {' +
            '    ws.send(m);' +
            '  }' +
            '};',
    workerUrl: null,
    openSocket: function(url) {
      var worker = null;
      if (Module['tqLinkOnPage']) return new WebSocket(url);
      try {
        if (!TQLink.workerUrl) TQLink.workerUrl = URL.createObjectURL(new Blob([TQLink.WORKER], {type: 'text/javascript'}));
        worker = new Worker(TQLink.workerUrl);
      } catch (e) {
        return new WebSocket(url);
      }
      var s = {
        readyState: 0, onopen: null, onmessage: null, onclose: null,
        send: function(text) { if (s.readyState === 1) worker.postMessage(String(text)); },
        close: function() {
          s.readyState = 3;
          worker.postMessage(null);
        },
      };
      worker.onmessage = function(e) {
        var m = e.data;
        if (m.open) {
          s.readyState = 1;
          if (s.onopen) s.onopen();
        } else if ('closed' in m) {
          s.readyState = 3;
          worker.terminate();
          if (s.onclose) s.onclose({code: m.closed});
        } else if (s.onmessage) {
          s.onmessage({data: m.data});
        }
      };
      worker.onerror = function() {
        s.readyState = 3;
        worker.terminate();
        if (s.onclose) s.onclose({code: 1006});
      };
      worker.postMessage({url: url});
      return s;
    },
    connect: function(url) {
      var socket, resuming = TQLink.room !== null;
      TQLink.seated = false;
      try {
        socket = TQLink.openSocket(TQLink.address(url));
      } catch (e) {
        TQLink.closed(1006);
        return;
      }
      TQLink.socket = socket;
      socket.onopen = function() {
        if (TQLink.socket !== socket) return;
        // The game sent its hello on the first connection; a later one is the page's own.
        if (resuming) socket.send(JSON.stringify({t: 'hello', v: 1, token: TQLink.room.token}));
        else TQLink.event(1, 0);
        TQLink.tell('link', 'open', 0);
      };
      socket.onmessage = function(e) {
        if (TQLink.socket !== socket) return;
        var frame = typeof e.data === 'string' ? TQLink.read(e.data) : null;
        if (!frame) {
          TQLink.drop();
          TQLink.closed(1002);
          return;
        }
        if (frame.n[2] === 0) {
          var parts = frame.text.split(' ');
          TQLink.room = {code: parts[0], token: parts[1].toLowerCase()};
          TQLink.seated = true;
          TQLink.lostAt = 0;
          TQLink.tries = 0;
          TQLink.tell('room', parts[0], TQLink.room.token, frame.n[3]);
          if (TQLink.still) TQLink.send('{"t":"away","on":true}');
        } else if (frame.n[2] === 1 && frame.n[23] !== TQLink.friend) {
          TQLink.friend = frame.n[23];
          TQLink.tell('friend', TQLink.friend);
        } else if (frame.n[2] === 4) {
          TQLink.bye = true;
        }
        TQLink.push(frame.n, frame.text);
      };
      socket.onclose = function(e) {
        if (TQLink.socket !== socket) return;
        TQLink.socket = null;
        var now = performance.now();
        if (e.code === 1006 && TQLink.room && !TQLink.bye) {
          if (!TQLink.lostAt) TQLink.lostAt = now;
          if (now - TQLink.lostAt < TQLink.GRACE_MS) {
            var delay = Math.min(4000, 250 * Math.pow(2, TQLink.tries++)) * (0.75 + 0.5 * Math.random());
            TQLink.retry = setTimeout(TQLink.again, delay);
            TQLink.tell('link', 'retrying', 1006);
            return;
          }
        }
        TQLink.closed(e.code);
      };
    },
    closed: function(code) {
      TQLink.event(3, code);
      TQLink.tell('link', 'closed', code);
    },
    // The lost seat's room again, now.
    again: function() {
      if (TQLink.retry !== null) clearTimeout(TQLink.retry);
      TQLink.retry = null;
      TQLink.connect(TQLink.url.replace(/(new|room\/[^\/]*)$/, '') + 'room/' + TQLink.room.code);
    },
    // The connection gone without a word to the game.
    drop: function() {
      if (TQLink.retry !== null) clearTimeout(TQLink.retry);
      TQLink.retry = null;
      var s = TQLink.socket;
      TQLink.socket = null;
      if (s) {
        s.onopen = s.onmessage = s.onclose = null;
        try { s.close(1000); } catch (e) {}
      }
    },
    stillChanged: function() {
      var still = document.visibilityState === 'hidden' || TQLink.menu;
      if (still === TQLink.still) return;
      TQLink.still = still;
      if (TQLink.seated) TQLink.send(still ? '{"t":"away","on":true}' : '{"t":"away","on":false}');
      if (!still && TQLink.retry !== null) TQLink.again();
    },
    listen: function() {
      if (TQLink.listening) return;
      TQLink.listening = true;
      document.addEventListener('visibilitychange', TQLink.stillChanged);
      var menu = Module['tqMenu'];
      if (menu) {
        Module['tqMenu'] = function(open) {
          TQLink.menu = !!open;
          menu(open);
          TQLink.stillChanged();
        };
      }
      var menuOpen = TQ.hook('menuOpen');
      TQLink.menu = !!(menuOpen && menuOpen());
      TQLink.stillChanged();
    },
  },

  tq_web_link_open__deps: ['$TQLink'],
  tq_web_link_open: function(url) {
    TQLink.listen();
    TQLink.drop();
    TQLink.queue = [];
    TQLink.url = UTF8ToString(url);
    TQLink.room = null;
    TQLink.friend = 0;
    TQLink.bye = false;
    TQLink.lostAt = 0;
    TQLink.tries = 0;
    TQLink.connect(TQLink.url);
  },

  tq_web_link_send__deps: ['$TQLink'],
  tq_web_link_send: function(text) { TQLink.send(UTF8ToString(text)); },

  tq_web_link_close__deps: ['$TQLink'],
  tq_web_link_close: function() {
    TQLink.drop();
    TQLink.queue = [];
    TQLink.room = null;
    TQLink.seated = false;
    TQLink.tell('link', 'closed', 1000);
  },

  tq_web_link_take__deps: ['$TQLink'],
  tq_web_link_take: function(numbers, text, size) {
    var e = TQLink.queue.shift();
    if (!e) return 0;
    HEAPF64.set(e.n, numbers >> 3);
    stringToUTF8(e.text, text, size);
    return 1;
  },

  tq_web_link_pending__deps: ['$TQLink'],
  tq_web_link_pending: function() { return TQLink.queue.length > 0 && !Module['tqLinkPoll'] ? 1 : 0; },

  tq_web_link_wait__deps: ['$TQ', '$TQLink'],
  tq_web_link_wait: function(ms) {
    // Always through handleSleep: Asyncify calls this again when it resumes.
    Asyncify.handleSleep(function(wakeUp) {
      var poll = !!Module['tqLinkPoll'];
      if (TQLink.queue.length > 0 && !poll) {
        wakeUp();
        return;
      }
      var wait = TQ.startWait(performance.now() + ms, wakeUp);
      wait.link = !poll;  // a frame from the link ends it too
      TQ.schedule(wait);
    });
  },

  tq_web_friend: function(code, token, server, size) {
    var friend = Module['tqFriend'];
    if (!friend || typeof friend !== 'object') return 0;
    stringToUTF8(String(friend.code || ''), code, size);
    stringToUTF8(String(friend.token || ''), token, size);
    // The page's own server and folder, which serves the rooms too.
    var port = location.port || (location.protocol === 'https:' ? '443' : '80');
    stringToUTF8('http://' + location.hostname + ':' + port + location.pathname.replace(/[^\/]*$/, ''), server, size);
    return 1;
  },

  tq_web_friend_ended__deps: ['$TQLink'],
  tq_web_friend_ended: function(how) { TQLink.tell('friendEnded', how); },
});
