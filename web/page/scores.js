// Scores and sharing: the best total score and the scores on today's deal,
// kept in localStorage and shown at GAME OVER and beside "Today's deal"; the
// score shared with a link to the deal the game actually played.
'use strict';
(function(app) {
  var share = app.$('share'), todayBest = app.$('today-best');
  var MAX_KEPT = 100;  // scores kept for today's deal
  var scores = app.load('tq316-scores', {});
  function todays() { return scores.day === app.todaysDeal() && Array.isArray(scores.today) ? scores.today : []; }
  function best(list) { return list.length ? Math.max.apply(null, list) : null; }
  function showToday() {
    var list = todays();
    todayBest.textContent = list.length ? 'best ' + best(list) : '';
    todayBest.title = list.length ? 'Your best of ' + list.length + ' on today\'s deal' : '';
  }
  showToday();

  // A game has ended at GAME OVER: its total score, and the deal it played.
  var last = null;
  app.gameEnded = function(info) {
    var total = info.totalScore;
    scores.best = typeof scores.best === 'number' ? Math.max(scores.best, total) : total;
    var today = info.deal !== null && info.deal === app.todaysDeal();
    if (today) {
      if (scores.day !== info.deal) scores.today = [];
      scores.day = info.deal;
      scores.today = scores.today.concat([total]).slice(-MAX_KEPT);
    }
    app.save('tq316-scores', scores);
    showToday();
    last = {score: total, deal: info.deal};
    app.bestWords = 'Your best: ' + scores.best + '.' +
        (today ? ' Best on today\'s deal: ' + best(todays()) + ' (' + todays().length + ' games).' : '');
    app.$('caption').textContent = 'Total ' + total + ' \u00b7 best ' + scores.best +
        (today ? ' \u00b7 today\'s deal ' + best(todays()) : '');
  };
  // At GAME OVER the score; while a room waits for the friend, its link (app.roomLink).
  app.showShare = function(on) {
    var room = !!app.roomLink;
    share.classList.toggle('unseen', !on && !room);
    share.disabled = !on && !room;
    if (room) share.textContent = 'Share the link';
    else if (!on) share.textContent = 'Share my score';
  };

  share.addEventListener('click', function() {
    if (app.roomLink) return offer('Play TQ-316 SPEED against me.', app.roomLink);
    if (!last) return;
    offer('I scored ' + last.score + ' in TQ-316 SPEED' + (last.deal === null ? '.' : ' on deal ' + last.deal + '.'),
          app.dealLink(last.deal));
  });
  function offer(text, url) {
    if (navigator.share) {
      navigator.share({title: 'TQ-316 SPEED', text: text, url: url}).catch(function() {});
    } else if (navigator.clipboard) {
      navigator.clipboard.writeText(text + ' ' + url).then(function() { share.textContent = 'Link copied'; },
                                                         function() { prompt('The link:', url); });
    } else {
      prompt('The link:', url);
    }
  }
})(window.TQ316 = window.TQ316 || {});
