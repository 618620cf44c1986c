// Optional feedback on a phone: a short buzz when a key's card fits no pile
// (the Vibration API, where the page has it and the player keeps it on), and
// the screen kept awake while a game is in progress (the Screen Wake Lock
// API), let go at GAME OVER and while the page is hidden.
'use strict';
(function(app) {
  var BUZZ_MS = 40;
  if (navigator.vibrate && app.touch) app.$('vibrate-box').classList.remove('hidden');
  app.buzz = function() {
    if (navigator.vibrate && app.settings.vibrate) navigator.vibrate(BUZZ_MS);
  };

  var lock = null, wanted = false;
  function update() {
    var want = wanted && document.visibilityState === 'visible' && !!navigator.wakeLock;
    if (want && !lock) {
      lock = 'asking';
      navigator.wakeLock.request('screen').then(function(l) {
        lock = l;
        l.addEventListener('release', function() { if (lock === l) lock = null; });
        if (!wanted) update();
      }, function() { lock = null; });
    } else if (!want && lock && lock !== 'asking') {
      var l = lock;
      lock = null;
      l.release().catch(function() {});
    }
  }
  // The browser lets a hidden page's lock go itself; shown again, it is asked anew.
  document.addEventListener('visibilitychange', update);
  app.keepAwake = function(on) {
    if (wanted === on) return;
    wanted = on;
    update();
  };
  app.awake = function() { return lock !== null && lock !== 'asking'; };
})(window.TQ316 = window.TQ316 || {});
