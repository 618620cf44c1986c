#!/usr/bin/env python3
"""The page's reader of the server's frames (web_link.js, under node) against
the native backends' exact reader: every frame of a table made here (each
frame type as the server writes it, with JSON's freedoms, and each member
dropped, given twice, of another type, just in and just out of its range),
and the fuzzer's seeds, must be read alike or refused alike.

Usage: link_reader_check.py LINK_FRAMES_CHECK"""
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = 2147483647

STATE = [('t', '"state"'), ('ver', '17'), ('phase', '"play"'), ('deal', '3'), ('you', '[2,0,27,14]'),
         ('opp', '[5,6,0,0]'), ('piles', '[[9,1],[26,0]]'), ('decks', '[12,0]'), ('count', '0'), ('friend', '2'),
         ('grace', '19'), ('lock', '640'), ('winner', '-1'), ('score', '0'), ('totals', '[7,145]'),
         ('again', '[0,1]'), ('ev', '"play"'), ('by', '1'), ('slot', '3'), ('pile', '0'), ('seq', '-1')]
# Each integer member's range.
RANGES = {'ver': (1, TOP), 'deal': (0, 5), 'count': (0, 3), 'friend': (0, 2), 'grace': (0, 20), 'lock': (0, 1000),
          'winner': (-1, 2), 'score': (0, 29), 'by': (-1, 1), 'slot': (-1, 3), 'pile': (-1, 1), 'seq': (-1, TOP)}
OTHERS = [
    [('t', '"room"'), ('code', '"A7K3MX9QRT2"'), ('seat', '1'), ('token', '"0123456789abcdefABCDEF0123456789"')],
    [('t', '"refused"'), ('seq', '12'), ('why', '"stale"')],
    [('t', '"pong"'), ('seq', str(TOP))],
    [('t', '"bye"'), ('why', '"walkover"')],
]


def json_of(members, sep=','):
    return '{' + sep.join(f'"{k}":{v}' for k, v in members) + '}'


def with_value(members, key, value):
    return [(k, value if k == key else v) for k, v in members]


def frames():
    out = []
    for members in [STATE] + OTHERS:
        out.append(json_of(members))
        out.append(' ' + json_of(members, ' ,\n\t') + ' \r\n')
        out.append(json_of(members[1:] + members[:1]))                      # "t" not first
        for i, (key, value) in enumerate(members):
            out.append(json_of(members[:i] + members[i + 1:]))              # a member missing
            out.append(json_of(members + [(key, value)]))                   # a member twice
            for other in ('true', 'null', '"x"', '[]', '{}', '1.0', '1e0', '-0', '01', '[1]'):
                out.append(json_of(with_value(members, key, other)))
        out.append(json_of(members + [('extra', '0')]))
    for key, (low, high) in RANGES.items():
        for value in (low - 1, low, high, high + 1):
            out.append(json_of(with_value(STATE, key, str(value))))
    for key in ('you', 'opp'):
        for cards in ('[0,0,0,0]', '[1,2,3,4]', '[2,27,28,0]', '[2,3,4]', '[2,3,4,5,6]', '[2,3,4,"5"]'):
            out.append(json_of(with_value(STATE, key, cards)))
    for piles in ('[[0,0],[0,0]]', '[[1,0],[2,0]]', '[[2,2],[3,0]]', '[[27,1],[2,0]]', '[[2,0]]', '[[2,0],[3,0,1]]'):
        out.append(json_of(with_value(STATE, 'piles', piles)))
    for phase in ('"wait"', '"intro"', '"count"', '"result"', '"over"', '"Play"', '"pl\\u0061y"', '"pl\\u00e1y"'):
        out.append(json_of(with_value(STATE, 'phase', phase)))
    for ev in ('""', '"join"', '"deal"', '"turnup"', '"away"', '"back"', '"resume"', '"end"', '"again"', '"jump"'):
        out.append(json_of(with_value(STATE, 'ev', ev)))
    room = OTHERS[0]
    for code in ('"a7k3mx9qrt2"', '"A7K3MX9QRT"', '"A7K3MX9QRT22"', '"17K3MX9QRT2"', '"A7K3MX9QRT1"', '"A7K3MX9QRTO"'):
        out.append(json_of(with_value(room, 'code', code)))
    for token in ('"0123456789abcdef0123456789abcdeg"', '"0123456789abcdef0123456789abcde"', '"' + 'F' * 32 + '"'):
        out.append(json_of(with_value(room, 'token', token)))
    for why in ('"wrong"', '"locked"', '"phase"', '"late"'):
        out.append(json_of(with_value(OTHERS[1], 'why', why)))
    for why in ('"shutdown"', '"ended"', '"timeout"', '"gone"'):
        out.append(json_of(with_value(OTHERS[3], 'why', why)))
    out += ['', '{}', '[]', '"state"', '{"t":1}', '{"t":"state"}', '{"t":"other"}', json_of(STATE) + ' x',
            json_of(STATE) + json_of(STATE), '{"t":"pong","seq":3,}', '{"t":"pong" "seq":3}',
            '{"t":"bye","why":"ended\u00e9"}', '{"t":"pong","seq":' + ' ' * 500 + '3}',
            '{"t":"pong","seq":' + ' ' * 480 + '3}', '{"t":"pong","seq":9223372036854775808}',
            '{"t":"pong","seq":[[[[3]]]]}', '{"t":"pong","seq":{"a":{"b":1}}}']
    seeds = os.path.join(HERE, '..', '..', 'fuzz', 'corpus', 'server_frames')
    for name in sorted(os.listdir(seeds)):
        with open(os.path.join(seeds, name), encoding='utf-8', errors='surrogateescape') as f:
            out.append(f.read())
    return out


def main(checker):
    texts = frames()
    read = subprocess.run(['node', os.path.join(HERE, 'link_reader.js')], input=json.dumps(texts),
                          capture_output=True, text=True, check=True).stdout
    with tempfile.NamedTemporaryFile('w', suffix='.tsv', delete=False) as f:
        f.write(read)
    try:
        return subprocess.run([checker, f.name]).returncode
    finally:
        os.unlink(f.name)


if __name__ == '__main__':
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1]))
