// Before the program starts: the game's folder as its working directory, and
// the settings file written from the page's own settings (Module.tqSettingsText).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  FS.mkdirTree('/game');
  if (typeof Module['tqSettingsText'] === 'string') {
    FS.writeFile('/game/TQ316_ini.txt', Module['tqSettingsText']);
  }
  FS.chdir('/game');
});
