// The display in words, for screen readers: what it shows now (#lcdtext), and
// what has changed (#said, a polite live region), gathered over a short
// while, so that a play is heard once; and the translation of a result
// message as a caption under the LCD.
'use strict';
(function(app) {
  var said = app.$('said'), now = app.$('lcdtext'), caption = app.$('caption');
  function kana(codes) {
    return codes.map(function(c) { return String.fromCharCode(0xFF61 + c - 161); }).join('');
  }
  var MESSAGES = [
    {text: kana([177, 197, 192]) + ' ' + kana([201]), says: 'You win!!'},
    {text: 'TQ-316' + kana([201]), says: 'The TQ-316 wins!!'},
    {text: kana([203, 183, 220, 185]), says: 'A draw.'},
    {text: kana([177, 178, 195]) + ' ' + kana([201]), says: 'Your friend wins!!'},
  ];
  // What has changed is told at most this often: a play's steps (its slot
  // blank, its beep, the next card) come within it.
  var TELL_MS = 300;

  function words(card) { return card ? app.cardWords(card) : 'empty'; }
  function slots(rows, column, suitRow) {
    return [0, 1, 2, 3].map(function(s) { return app.cardAt(rows, column + s, suitRow); });
  }
  // What the display shows as facts in reading order: [key, words].
  function factsOf(rows, info) {
    var text = rows.join('\n');
    var message = MESSAGES.filter(function(m) { return text.indexOf(m.text) >= 0; })[0];
    if (!info.gameOver) caption.textContent = message ? message.says : '';
    if (info.title) return [['title', 'The title: Speed. A key or a card starts the game.']];
    var level = /LEVEL\s*(\d+)/.exec(rows[1]);
    if (level && /GAME START/.test(rows[2])) return [['level', 'Level ' + level[1] + '. Game start.']];
    var total = /TOTAL SCORE\s*(-?\d+)/.exec(rows[3]);
    if (info.gameOver && total) return [['over', 'Game over. Total score ' + total[1] + '. ' + (app.bestWords || '')]];
    var score = /LEVEL\s*(\d+)\s+SCORE\s*(-?\d+)/.exec(rows[1]);
    if (score) return [['score', 'Level ' + score[1] + ': score ' + score[2] + '.']];
    var mine = slots(rows, 15, 2), theirs = slots(rows, 10, 0);
    var piles = [app.cardAt(rows, 15, 0), app.cardAt(rows, 18, 0)];
    var facts = message ? [['message', message.says]] : [];
    // The friend game's screens off the field (the room, a deal's start, the
    // scores, why it ended) as their text; on the field its marks (AWAY and
    // the seconds left, LOCKED, LATE) in the free columns.
    if (!mine.concat(theirs, piles).some(Boolean)) {
      var text = rows.map(function(r) { return r.trim(); }).filter(Boolean).join('. ');
      return app.friendMode && text && !message ? [['text', text + '.']] : facts;
    }
    if (app.friendMode) {
      var away = /AWAY\s*(\d+)/.exec(rows[0].slice(0, 8)), mark = rows[3].slice(0, 7).trim();
      if (away) facts.push(['away', 'Your friend is away: ' + away[1] + ' s left to come back.']);
      if (mark) facts.push(['mark', mark === 'LATE' ? 'Late: your friend was first.' : 'Locked: that card fitted no pile.']);
    }
    if (/[1-3]/.test(rows[3][11])) facts.push(['count', rows[3][11] + '.']);
    facts.push(['pile0', words(piles[0])], ['pile1', words(piles[1])]);
    mine.forEach(function(c, s) { facts.push(['mine' + s, words(c)]); });
    theirs.forEach(function(c, s) { facts.push(['theirs' + s, words(c)]); });
    return facts;
  }

  // The facts as sentences; a side whose cards all changed (a deal) as one.
  function sentences(facts) {
    var out = [], by = {};
    facts.forEach(function(f) { by[f[0]] = f[1]; });
    function side(prefix, whose, one) {
      var keys = [0, 1, 2, 3].filter(function(s) { return (prefix + s) in by; });
      if (keys.length >= 3) {
        out.push(whose + ': ' + [0, 1, 2, 3].map(function(s) { return by[prefix + s] || '-'; }).join(', ') + '.');
      } else {
        keys.forEach(function(s) { out.push(one + ' ' + (s + 1) + ': ' + by[prefix + s] + '.'); });
      }
    }
    ['title', 'level', 'score', 'over', 'text', 'message', 'away', 'mark', 'count'].forEach(function(k) {
      if (k in by) out.push(by[k]);
    });
    if ('pile0' in by && 'pile1' in by) out.push('Piles: ' + by.pile0 + ' and ' + by.pile1 + '.');
    else if ('pile0' in by) out.push('Left pile: ' + by.pile0 + '.');
    else if ('pile1' in by) out.push('Right pile: ' + by.pile1 + '.');
    side('mine', 'Your cards', 'Your card');
    if (app.friendMode) side('theirs', "Your friend's cards", "Your friend's card");
    else side('theirs', "The TQ-316's cards", "The TQ-316's card");
    return out.join(' ');
  }

  var told = {}, latest = [], timer = null;
  function tell() {
    timer = null;
    var keep = {}, changed = [];
    latest.forEach(function(f) {
      keep[f[0]] = f[1];
      if (told[f[0]] !== f[1]) changed.push(f);
    });
    told = keep;  // a fact gone (a countdown over) is new when it comes back
    if (changed.length) said.textContent = sentences(changed);
  }
  app.speak = function(rows, info) {
    latest = factsOf(rows, info);
    now.textContent = sentences(latest);
    if (timer === null) timer = setTimeout(tell, TELL_MS);
  };
})(window.TQ316 = window.TQ316 || {});
