// The Module object that emscripten's script reads, made in the page's head
// just before that script, which then runs as soon as it has come, before the
// page is laid out: the program's code and data load while the rest of the
// page is read and laid out. Its hooks reach the page's parts (the canvas,
// app.*) only when called, by when those exist.
'use strict';
(function(app) {
  // app.ended(text), app.lcd(rows, info)... are start.js's; the runtime's
  // start waits for the page (app.onRuntime) if it comes first.
  function call(name) {
    return function() { return app[name] ? app[name].apply(null, arguments) : undefined; };
  }
  // The page stopped with `text`; a stop that comes before start.js has made
  // its overlay (a data file checked while the page is still being read)
  // waits for it there.
  function end(text) {
    if (app.ended) app.ended(text);
    else app.endedFirst = text;
  }
  window.Module = {
    tqSettingsText: app.settings.large + ',' + app.settings.sound,
    // The data file the page was built with, for the check before the program
    // starts (web_pre.js); the build writes them in, the single file has none.
    tqDataFile: {bytes: '@TQ316_DATA_BYTES@', sha256: '@TQ316_DATA_SHA256@'},
    tqPage: {
      get canvas() { return app.$('screen'); },
      clientSize: call('fitCanvas'),
      title: function(text) { document.title = text; },
      icon: function(url) { app.$('icon').href = url; },
      fixedFrame: function() { document.body.dataset.fixedFrame = '1'; },
      audio: call('audio'),
      ended: function() { end('The game has ended.'); },
      dataDamaged: function() {
        end('The game\'s data file (tq316-speed.data) is damaged or incomplete: reload the page.');
      },
      lcd: call('lcd'),
      paused: function(on) { document.body.dataset.paused = on ? '1' : '0'; },
      keyForGame: call('keyForGame'),
      menuOpen: call('menuOpen'),
      wrongKey: call('buzz'),
    },
    onRuntimeInitialized: function() {
      app.runtimeReady = true;
      if (app.onRuntime) app.onRuntime();
    },
    // The code compiled early, or (a server that does not call it wasm) fetched again.
    instantiateWasm: window.tqCompiled && function(imports, receive) {
      window.tqCompiled.then(function(module) {
        return WebAssembly.instantiate(module, imports).then(function(instance) { receive(instance, module); });
      }, function() {
        return fetch('tq316-speed.wasm', {credentials: 'same-origin'}).then(function(r) {
          return r.arrayBuffer();
        }).then(function(bytes) { return WebAssembly.instantiate(bytes, imports); }).then(function(made) {
          receive(made.instance, made.module);
        });
      }).catch(function(e) { console.warn('the program could not start: ' + e); Module.onAbort(); });
      return {};
    },
    onAbort: function() { end('The game has stopped with an error.'); },
    print: function(text) { console.log(text); },
    printErr: function(text) { console.warn(text); },
  };
})(window.TQ316 = window.TQ316 || {});
