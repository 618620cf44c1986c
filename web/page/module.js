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
  window.Module = {
    tqSettingsText: app.settings.large + ',' + app.settings.sound,
    tqPage: {
      get canvas() { return app.$('screen'); },
      clientSize: call('fitCanvas'),
      title: function(text) { document.title = text; },
      icon: function(url) { app.$('icon').href = url; },
      fixedFrame: function() { document.body.dataset.fixedFrame = '1'; },
      audio: call('audio'),
      ended: function() { app.ended('The game has ended.'); },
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
    onAbort: function() { app.ended('The game has stopped with an error.'); },
    print: function(text) { console.log(text); },
    printErr: function(text) { console.warn(text); },
  };
})(window.TQ316 = window.TQ316 || {});
