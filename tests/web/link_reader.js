// The page's reader of the server's frames (src/platform/web/web_link.js) under
// node: each text of a JSON list on stdin, read as the page reads it, printed
// as a line: the text in hex, then the numbers handed to the game (or "-" for
// a frame refused), then the Room frame's text.
'use strict';
const fs = require('fs');
const path = require('path');
const library = {};
global.LibraryManager = {library: library};
global.mergeInto = (to, from) => Object.assign(to, from);
require(path.join(__dirname, '..', '..', 'src', 'platform', 'web', 'web_link.js'));
global.TQLink = library.$TQLink;
const texts = JSON.parse(fs.readFileSync(0, 'utf8'));
const out = texts.map((text) => {
  const frame = global.TQLink.read(text);
  return Buffer.from(text, 'utf8').toString('hex') + '\t' + (frame ? frame.n.join(',') + '\t' + frame.text : '-\t');
});
process.stdout.write(out.join('\n') + '\n');
