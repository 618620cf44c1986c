// The page's settings and what it keeps: the query string (?large=1&sound=0),
// else localStorage; the deal asked for (?deal=N) and today's deal. Read in
// the page's head, before the program's script, which takes the settings.
'use strict';
(function(app) {
  app.query = new URLSearchParams(location.search);
  app.served = location.protocol === 'http:' || location.protocol === 'https:';
  app.$ = function(id) { return document.getElementById(id); };

  // localStorage may be missing or refuse (private modes): the page plays on.
  app.load = function(key, fallback) {
    try {
      var v = JSON.parse(localStorage.getItem(key));
      return v === null || v === undefined ? fallback : v;
    } catch (e) {
      return fallback;
    }
  };
  app.save = function(key, value) {
    try { localStorage.setItem(key, JSON.stringify(value)); } catch (e) {}
  };

  var stored = app.load('tq316-settings', {});
  function setting(name, fallback) {
    var v = app.query.has(name) ? app.query.get(name) : stored[name];
    return v === undefined || v === null ? fallback : (String(v) === '1' ? 1 : 0);
  }
  app.settings = {large: setting('large', 0), sound: setting('sound', 1), vibrate: setting('vibrate', 1)};
  app.save('tq316-settings', app.settings);

  // --- the deal: ?deal=N fixes the run's deals; today's deal is N = the date ---
  var asked = app.query.get('deal') || '';
  app.pageDeal = /^\d{1,10}$/.test(asked) && Number(asked) <= 4294967295 ? Number(asked) : null;
  app.todaysDeal = function() {
    var d = new Date();
    return d.getFullYear() * 10000 + (d.getMonth() + 1) * 100 + d.getDate();
  };
  app.dealLink = function(n) {
    return location.href.split(/[?#]/)[0] + (n === null ? '' : '?deal=' + n);
  };
})(window.TQ316 = window.TQ316 || {});
