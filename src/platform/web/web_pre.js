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

// The data file's pictures and sounds become in-memory files just before the
// program starts (emscripten's package loader, through Module.FS_createDataFile).
// emscripten's own way walks each file's path five times (create, open, two
// changes of mode, the write), some 5 ms of the page's start-up for the game's
// 260 files; made here straight in their folder instead, each owning its slice
// of the data file as the loader asks. Anything else takes emscripten's way.
// (emscripten runs preRun functions last-added first: this one, added after the
// package loader's, runs before it.) Each is also kept by its path in
// Module.tqFiles, where the program reads it in one call (tq_web_file_*,
// page_files.h) rather than through the file system's path lookups: nothing
// writes these files.
Module['tqFiles'] = new Map();
Module['preRun'].push(function() {
  var folders = {};
  var emscriptens = Module['FS_createDataFile'];
  Module['FS_createDataFile'] = function(parent, name, data, canRead, canWrite, canOwn) {
    if (!canOwn || !(data instanceof Uint8Array)) return emscriptens.apply(this, arguments);
    var path = name ? PATH.join2(typeof parent === 'string' ? parent : FS.getPath(parent), name) : parent;
    var at = path.lastIndexOf('/');
    var where = path.slice(0, at) || '/';
    var folder = folders[where] || (folders[where] = FS.lookupPath(where).node);
    var base = path.slice(at + 1);
    if (folder.node_ops.mknod !== MEMFS.node_ops.mknod || FS.mayCreate(folder, base)) {
      return emscriptens.apply(this, arguments);
    }
    var node = MEMFS.node_ops.mknod(folder, base, 32768 | FS.getMode(canRead, canWrite), 0);
    node.contents = data;
    node.usedBytes = data.length;
    Module['tqFiles'].set(path, data);
    node.timestamp = Date.now();
    return node;
  };
});
