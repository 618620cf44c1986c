// A QR code of a short text, for the room's link: byte mode (the text as
// UTF-8), error correction level M, the smallest of versions 1 to 10 that
// holds it (up to 213 bytes), the mask of the lowest penalty. Loaded by the
// page when it makes a room; nothing of it is fetched from elsewhere.
// tqQr(text) gives the modules as rows of 0 and 1 (1 dark), without the quiet
// zone, or null for a text too long; tqQrDraw(canvas, text, px) draws them,
// px canvas pixels a module, with the quiet zone of 4 modules, and gives the
// modules a side (0 for a text too long).
'use strict';
(function(global) {
  // Level M, versions 1 to 10: error correction codewords per block, and the blocks.
  var EC = [10, 16, 26, 18, 24, 16, 18, 22, 22, 26];
  var BLOCKS = [1, 1, 1, 2, 2, 4, 4, 4, 5, 5];
  var ALIGN = [[], [6, 18], [6, 22], [6, 26], [6, 30], [6, 34], [6, 22, 38], [6, 24, 42], [6, 26, 46], [6, 28, 50]];

  // Multiplication in GF(256) modulo x^8 + x^4 + x^3 + x^2 + 1.
  function mul(x, y) {
    var z = 0;
    for (var i = 7; i >= 0; --i) {
      z = (z << 1) ^ ((z >>> 7) * 0x11d);
      z ^= ((y >>> i) & 1) * x;
    }
    return z;
  }
  // The Reed-Solomon remainder of `data` by the generator of `degree` roots.
  function remainder(data, degree) {
    var gen = [], root = 1, i, j;
    for (i = 0; i < degree; ++i) gen.push(i === degree - 1 ? 1 : 0);
    for (i = 0; i < degree; ++i) {
      for (j = 0; j < degree; ++j) gen[j] = mul(gen[j], root) ^ (j + 1 < degree ? gen[j + 1] : 0);
      root = mul(root, 2);
    }
    var r = gen.map(function() { return 0; });
    data.forEach(function(b) {
      var f = b ^ r.shift();
      r.push(0);
      for (j = 0; j < degree; ++j) r[j] ^= mul(gen[j], f);
    });
    return r;
  }

  function utf8(text) {
    var s = unescape(encodeURIComponent(text)), bytes = [];
    for (var i = 0; i < s.length; ++i) bytes.push(s.charCodeAt(i));
    return bytes;
  }

  function qr(text) {
    var bytes = utf8(text), v, size, raw, i, j;
    for (v = 1; v <= 10; ++v) {
      size = 17 + 4 * v;
      var align = ALIGN[v - 1].length;
      // Data modules: all but the function patterns and the format and version bits.
      raw = (size * size - 192 - 2 * (size - 16) - 31 - (align ? 25 * (align * align - 3) - 10 * (align - 2) : 0) -
             (v >= 7 ? 36 : 0)) >> 3;
      if (bytes.length + (v < 10 ? 2 : 3) <= raw - EC[v - 1] * BLOCKS[v - 1]) break;
    }
    if (v > 10) return null;
    var ec = EC[v - 1], blocks = BLOCKS[v - 1], capacity = raw - ec * blocks;

    // The bits: byte mode, the count, the bytes, the end, the padding.
    var bits = [];
    function put(value, n) { for (i = n - 1; i >= 0; --i) bits.push((value >>> i) & 1); }
    put(4, 4);
    put(bytes.length, v < 10 ? 8 : 16);
    bytes.forEach(function(b) { put(b, 8); });
    put(0, Math.min(4, capacity * 8 - bits.length));
    put(0, (8 - bits.length % 8) % 8);
    var data = [];
    for (i = 0; i < bits.length; i += 8) data.push(parseInt(bits.slice(i, i + 8).join(''), 2));
    for (i = 0; data.length < capacity; ++i) data.push(i % 2 ? 0x11 : 0xec);

    // The blocks (the short ones first) and their error correction, interleaved.
    var short = Math.floor(raw / blocks) - ec, longs = raw % blocks, parts = [], at = 0, out = [];
    for (j = 0; j < blocks; ++j) {
      var n = short + (j >= blocks - longs ? 1 : 0);
      parts.push({data: data.slice(at, at + n)});
      at += n;
    }
    parts.forEach(function(p) { p.ec = remainder(p.data, ec); });
    for (i = 0; i <= short; ++i) parts.forEach(function(p) { if (i < p.data.length) out.push(p.data[i]); });
    for (i = 0; i < ec; ++i) parts.forEach(function(p) { out.push(p.ec[i]); });

    // The function patterns, marked so that neither the data nor the mask touch them.
    var grid = [], fixed = [];
    for (i = 0; i < size; ++i) {
      grid.push([]);
      fixed.push([]);
      for (j = 0; j < size; ++j) {
        grid[i].push(0);
        fixed[i].push(false);
      }
    }
    function set(x, y, dark) {
      grid[y][x] = dark ? 1 : 0;
      fixed[y][x] = true;
    }
    for (i = 0; i < size; ++i) {
      set(6, i, i % 2 === 0);
      set(i, 6, i % 2 === 0);
    }
    function square(cx, cy, r, dark) {
      for (var dy = -r; dy <= r; ++dy) {
        for (var dx = -r; dx <= r; ++dx) {
          var x = cx + dx, y = cy + dy;
          if (x >= 0 && y >= 0 && x < size && y < size) set(x, y, dark(Math.max(Math.abs(dx), Math.abs(dy))));
        }
      }
    }
    [[3, 3], [size - 4, 3], [3, size - 4]].forEach(function(c) {
      square(c[0], c[1], 4, function(d) { return d !== 2 && d !== 4; });
    });
    var places = ALIGN[v - 1];
    places.forEach(function(a, ia) {
      places.forEach(function(b, ib) {
        var corner = (ia === 0 && ib === 0) || (ia === 0 && ib === places.length - 1) ||
                     (ia === places.length - 1 && ib === 0);
        if (!corner) square(a, b, 2, function(d) { return d !== 1; });
      });
    });
    function format(mask) {
      // Level M is 00: the format is the mask, with its BCH bits and the fixed XOR.
      var rem = mask;
      for (i = 0; i < 10; ++i) rem = (rem << 1) ^ ((rem >>> 9) * 0x537);
      var f = ((mask << 10) | rem) ^ 0x5412, bit = function(k) { return (f >>> k) & 1; };
      for (i = 0; i <= 5; ++i) set(8, i, bit(i));
      set(8, 7, bit(6));
      set(8, 8, bit(7));
      set(7, 8, bit(8));
      for (i = 9; i < 15; ++i) set(14 - i, 8, bit(i));
      for (i = 0; i < 8; ++i) set(size - 1 - i, 8, bit(i));
      for (i = 8; i < 15; ++i) set(8, size - 15 + i, bit(i));
      set(8, size - 8, 1);
    }
    format(0);
    if (v >= 7) {
      var rem = v;
      for (i = 0; i < 12; ++i) rem = (rem << 1) ^ ((rem >>> 11) * 0x1f25);
      var version = (v << 12) | rem;
      for (i = 0; i < 18; ++i) {
        var dark = (version >>> i) & 1, a = size - 11 + i % 3, b = Math.floor(i / 3);
        set(a, b, dark);
        set(b, a, dark);
      }
    }

    // The codewords' bits in the zigzag of two columns, from the bottom right.
    var k = 0;
    for (var right = size - 1; right >= 1; right -= 2) {
      if (right === 6) right = 5;
      for (var vert = 0; vert < size; ++vert) {
        for (j = 0; j < 2; ++j) {
          var x = right - j, y = ((right + 1) & 2) === 0 ? size - 1 - vert : vert;
          if (!fixed[y][x] && k < out.length * 8) {
            grid[y][x] = (out[k >>> 3] >>> (7 - (k & 7))) & 1;
            ++k;
          }
        }
      }
    }

    var MASKS = [
      function(x, y) { return (x + y) % 2 === 0; },
      function(x, y) { return y % 2 === 0; },
      function(x) { return x % 3 === 0; },
      function(x, y) { return (x + y) % 3 === 0; },
      function(x, y) { return (Math.floor(x / 3) + Math.floor(y / 2)) % 2 === 0; },
      function(x, y) { return x * y % 2 + x * y % 3 === 0; },
      function(x, y) { return (x * y % 2 + x * y % 3) % 2 === 0; },
      function(x, y) { return ((x + y) % 2 + x * y % 3) % 2 === 0; },
    ];
    function flip(mask) {
      for (var y = 0; y < size; ++y) {
        for (var x = 0; x < size; ++x) if (!fixed[y][x] && MASKS[mask](x, y)) grid[y][x] ^= 1;
      }
    }
    // The penalty of the grid as it stands: runs of five or more, 2 x 2
    // squares, finder-like rows, and the balance of dark and light.
    function penalty() {
      var score = 0, darks = 0, lines = [], x, y;
      for (y = 0; y < size; ++y) {
        lines.push(grid[y].join(''));
        lines.push(grid.map(function(row) { return row[y]; }).join(''));
        for (x = 0; x < size; ++x) {
          darks += grid[y][x];
          if (x && y) {
            var c = grid[y][x];
            if (c === grid[y - 1][x] && c === grid[y][x - 1] && c === grid[y - 1][x - 1]) score += 3;
          }
        }
      }
      lines.forEach(function(line) {
        (line.match(/0{5,}|1{5,}/g) || []).forEach(function(run) { score += run.length - 2; });
        score += 40 * ((('0000' + line + '0000').match(/(?=00001011101|10111010000)/g) || []).length);
      });
      return score + 10 * Math.floor(Math.abs(darks * 20 - size * size * 10) / (size * size));
    }
    var best = 0, lowest = Infinity;
    for (var m = 0; m < 8; ++m) {
      format(m);
      flip(m);
      var p = penalty();
      if (p < lowest) {
        lowest = p;
        best = m;
      }
      flip(m);
    }
    format(best);
    flip(best);
    return grid;
  }

  function draw(canvas, text, px) {
    var grid = qr(text);
    if (!grid) return 0;
    var side = (grid.length + 8) * px, c = canvas.getContext('2d');
    canvas.width = canvas.height = side;
    c.fillStyle = '#fff';
    c.fillRect(0, 0, side, side);
    c.fillStyle = '#000';
    grid.forEach(function(row, y) {
      row.forEach(function(dark, x) { if (dark) c.fillRect((x + 4) * px, (y + 4) * px, px, px); });
    });
    return grid.length + 8;
  }

  global.tqQr = qr;
  global.tqQrDraw = draw;
  if (typeof module === 'object' && module.exports) module.exports = {qr: qr};
})(typeof window === 'object' ? window : this);
