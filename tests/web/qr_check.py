#!/usr/bin/env python3
"""The page's QR encoder (web/qr.js, run by node) against a decoder of its own
kind: zbarimg (zbar-tools) reads back each code drawn as a picture. The texts
fill each version from 1 to 10 to its last byte at level M (so one byte more
takes the next version, which the code's size shows), a room's link, and UTF-8;
a text longer than version 10 holds gives no code.

Usage: qr_check.py [QR_JS]"""
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
# Bytes a version holds at level M in byte mode.
CAPACITY = [14, 26, 42, 62, 84, 106, 122, 152, 180, 213]


def texts():
    cases = []
    for version, capacity in enumerate(CAPACITY, 1):
        base = 'http://192.168.1.20:8317/?room=A7K3MX9QRT2&'
        text = (base * 8)[:capacity]
        cases.append((text, version))
        if version < 10:
            cases.append((text + 'x', version + 1))
    cases.append(('https://speed.example.org/tq316/?room=B23456789XY', 4))
    cases.append(('Ｓｐｅｅｄ ｽﾋﾟｰﾄﾞ ♠♥ — über', None))
    return cases


def main(qr_js):
    cases = texts()
    script = ("const {qr} = require(%s); const texts = JSON.parse(require('fs').readFileSync(0, 'utf8'));"
              "process.stdout.write(JSON.stringify(texts.map(qr)));") % json.dumps(os.path.abspath(qr_js))
    grids = json.loads(subprocess.run(['node', '-e', script], input=json.dumps([c[0] for c in cases] + ['x' * 214]),
                                      capture_output=True, text=True, check=True).stdout)
    failures = []
    if grids[-1] is not None:
        failures.append('a text of 214 bytes gave a code')
    work = tempfile.mkdtemp(prefix='tq-qr-')
    for (text, version), grid in zip(cases, grids):
        size = len(grid or [])
        if version and size != 17 + 4 * version:
            failures.append(f'{len(text.encode())} bytes: a code of {size} modules, not version {version}\'s')
            continue
        # Four pixels a module, the quiet zone of four modules, as a PGM.
        px, quiet = 4, 4
        side = (size + 2 * quiet) * px
        rows = bytearray([255] * side * side)
        for y, row in enumerate(grid):
            for x, dark in enumerate(row):
                if dark:
                    for dy in range(px):
                        start = ((y + quiet) * px + dy) * side + (x + quiet) * px
                        rows[start:start + px] = b'\0' * px
        path = os.path.join(work, 'code.pgm')
        with open(path, 'wb') as f:
            f.write(b'P5\n%d %d\n255\n' % (side, side) + bytes(rows))
        read = subprocess.run(['zbarimg', '--quiet', '--raw', '-Sbinary', path], capture_output=True)
        if read.stdout.rstrip(b'\n') != text.encode():
            failures.append(f'{text!r}: zbarimg read {read.stdout!r} {read.stderr.decode().strip()}')
    for failure in failures:
        print('FAIL: ' + failure)
    print(f'QR codes: {len(cases) + 1 - len(failures)} passed, {len(failures)} failed')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, '..', '..', 'web', 'qr.js')))
