#!/usr/bin/env python3
"""The figures of the benchmark and reliability scripts: medians, p99 and their tables.

Benchmark programs write lines `samples NAME UNIT v1 v2 ...` (every sample) or
`figure NAME MEDIAN P99 N UNIT MAX` (figures they summed up themselves); this
program pools them and prints the tables, so that no script does sums in awk.

  stats.py bench OUT MARKDOWN < LAYOUT
      The benchmark tables of the outputs in the folder OUT: Markdown (with the
      layout's prose) into the file MARKDOWN, the same tables as padded columns
      on stdout. LAYOUT holds one line a directive, fields split by "|":
        text|PROSE                         a line of prose (Markdown only)
        table|HEADER...                    a new table and its Markdown header
        short|HEADER...                    its header on stdout, when shorter
        dist|FILES|NAME|WHAT|DIGITS        a distribution: median and p99
        value|FILES|NAME|WHAT|DIGITS       one value (the median of its runs)
        cpu|FILES|NAME|WHAT                CPU in 1-second windows and the average
        beside|WHAT|FILES|NAME|BASE-FILES|BASE-NAME|BASELINE|DIGITS|MAX-RATIO
                                           a figure beside its minimal program's
        memory|WHAT|FILES                  peak memory beside the minimal
                                           program's plus the decoded pictures
        step|NAME|WHAT                     a step of the start, game beside sdl_title
        micro|CSV|PREFIX                   the rows of a Google Benchmark CSV
      FILES is a pattern of file names in OUT ("desktop-draw-*.txt").
  stats.py pooled NAME FILE...
      "median p99 count unit max mean" of the samples NAME in the files.
  stats.py table [--right N]... HEADER... < ROWS
      A Markdown table of tab-separated rows (column N, from 1, right-aligned).
  stats.py max FILE COLUMN | min FILE COLUMN
      The largest (0 when none) or smallest value of a column of a results file
      (columns from 1, "-" for no value); nothing when the file is missing.
  stats.py above FILE COLUMN LIMIT
      How many lines of the file have a whole number above LIMIT in the column.
  stats.py mib KIB | seconds MS
      KiB as "N.N MiB", milliseconds as "N.N s".

p99 is the nearest-rank 99th percentile (the largest sample below 100 samples);
the median of an even count is the lower of the middle two.
"""
from fractions import Fraction
import glob
import math
import os
import sys

NONE = ('-', '-', 0, '-', '-', '-')


def number(text):
    """The value of a text as awk takes it: its leading number, or 0."""
    try:
        return float(text)
    except ValueError:
        return 0.0


def quantile(samples, q):
    """Nearest rank: the smallest sample with at least q of them at or below it."""
    s = sorted(samples)
    return s[min(max(math.ceil(q * len(s)), 1), len(s)) - 1]


def pooled(files, name):
    """(median, p99, count, unit, max, mean) of the samples NAME, or the last
    `figure NAME` line's (mean '-'), or NONE; values are texts as written."""
    if not files:
        return NONE
    unit, values, figure = None, [], None
    for path in files:
        with open(path, errors='replace') as f:
            for line in f:
                parts = line.split()
                if len(parts) >= 3 and parts[0] == 'samples' and parts[1] == name:
                    unit = unit or parts[2]
                    values += parts[3:]
                elif len(parts) >= 2 and parts[0] == 'figure' and parts[1] == name:
                    figure = parts[2:]
    if unit is None:
        if figure is None:
            return NONE
        return tuple((figure + ['-'] * 5)[:5]) + ('-',)
    if not values:
        return NONE
    values.sort(key=number)
    n = len(values)
    return (values[(n + 1) // 2 - 1], values[min(max(math.ceil(n * 0.99), 1), n) - 1], n, unit,
            values[-1], '%g' % (sum(number(v) for v in values) / n))


def extended(text):
    """The text's value as the shell's printf holds it, an x87 long double
    (64-bit mantissa), so that a figure rounds here as it did there."""
    try:
        x = Fraction(text)
    except ValueError:
        return Fraction(0)
    if x == 0:
        return x
    e = abs(x).numerator.bit_length() - abs(x).denominator.bit_length() - 64
    while abs(x) / Fraction(2) ** e >= 2 ** 64:
        e += 1
    while abs(x) / Fraction(2) ** e < 2 ** 63:
        e -= 1
    return round(x / Fraction(2) ** e) * Fraction(2) ** e


def fixed(text, digits):
    """printf "%.DIGITSf" of the text, rounded from its long double value."""
    x = extended(text)
    q = round(x * 10 ** digits)
    sign = '-' if x < 0 else ''
    whole, part = divmod(abs(q), 10 ** digits)
    return f'{sign}{whole}.{part:0{digits}d}' if digits else f'{sign}{whole}'


def num(value, digits):
    return '-' if value == '-' else fixed(value, int(digits))


def ratio(a, b):
    if a == '-' or b == '-' or number(b) <= 0:
        return '-'
    return '%.2f' % (number(a) / number(b))


def le(a, b):
    if a == '-' or b == '-':
        return '-'
    return 'yes' if number(a) <= number(b) else 'no'


def with_unit(value, unit, digits):
    return '-' if value == '-' else f'{num(value, digits)} {unit}'


class Bench:
    """The benchmark tables, built directive by directive."""

    def __init__(self, out):
        self.out = out
        self.markdown = []
        self.tables = []  # [short header, rows]

    def files(self, pattern):
        return sorted(glob.glob(os.path.join(self.out, pattern)))

    def get(self, pattern, name):
        return pooled(self.files(pattern), name)

    def row(self, *cells):
        text = '|'.join(str(c) for c in cells)
        self.markdown.append(f"| {text.replace('|', ' | ')} |")
        self.tables[-1][1].append(text)

    def text(self, prose=''):
        self.markdown.append(prose)

    def table(self, *header):
        self.markdown += [f"| {' | '.join(header)} |", '|' + '---|' * len(header)]
        self.tables.append(['|'.join(header), []])

    def short(self, *header):
        self.tables[-1][0] = '|'.join(header)

    def dist(self, pattern, name, what, digits):
        m, p, n, unit = self.get(pattern, name)[:4]
        self.row(f"{what} (n = {n or '?'})", with_unit(m, unit, digits), with_unit(p, unit, digits))

    def value(self, pattern, name, what, digits):
        v, _, n, unit = self.get(pattern, name)[:4]
        if int(n) > 1:
            what += f' (median of {n} runs)'
        self.row(what, with_unit(v, unit, digits), '-')

    def cpu(self, pattern, name, what):
        m, p, n = self.get(pattern, name)[:3]
        avg = self.get(pattern, 'cpu_avg_pct')[0]
        self.row(f'{what}, 1-s windows (n = {n}); average {num(avg, 2)} %', with_unit(m, '%', 2),
                 with_unit(p, '%', 2))

    def beside(self, what, pattern, name, base_pattern, base_name, baseline, digits, max_ratio):
        gm, gp, gn, unit = self.get(pattern, name)[:4]
        bm, bp, bn = self.get(base_pattern, base_name)[:3]
        r = ratio(gm, bm)
        goal = met = '-'
        if max_ratio != '-':
            goal, met = f'≤ {max_ratio} x', le(r, max_ratio)
        self.row(f'{what} (n = {gn}; {bn})', with_unit(gm, unit, digits), with_unit(gp, unit, digits), baseline,
                 with_unit(bm, unit, digits), with_unit(bp, unit, digits), r, ratio(gp, bp), goal, met)

    def memory(self, what, pattern):
        gm, gp, gn = self.get(pattern, 'hwm_mib')[:3]
        bm, bp, bn = self.get(pattern, 'base_hwm_mib')[:3]
        pictures = self.get('desktop-pictures.txt', 'pictures_mib')[0]
        floor_m = floor_p = '-'
        if bm != '-' and pictures != '-':
            floor_m = '%.2f' % (number(bm) + number(pictures))
            floor_p = '%.2f' % (number(bp) + number(pictures))
        self.row(f'{what} (n = {gn}; {bn})', with_unit(gm, 'MiB', 1), with_unit(gp, 'MiB', 1),
                 f'sdl_title + {num(pictures, 1)} MiB of decoded pictures', with_unit(floor_m, 'MiB', 1),
                 with_unit(floor_p, 'MiB', 1), ratio(gm, floor_m), ratio(gp, floor_p), '-', '-')

    def step(self, name, what):
        gm, _, gn = self.get('desktop-trace.txt', f'trace_game_{name}')[:3]
        bm, _, bn = self.get('desktop-trace.txt', f'trace_base_{name}')[:3]
        self.row(f'{what} (n = {gn}; {bn})', with_unit(gm, 'ms', 1), with_unit(bm, 'ms', 1))

    def micro(self, csv, prefix=''):
        with open(csv, errors='replace') as f:
            for line in f:
                if not line.startswith('"'):
                    continue
                cells = line.rstrip('\n').split(',') + [''] * 5
                real, cpu, unit = cells[2], cells[3], cells[4]
                self.row(f"{prefix}{cells[0].replace(chr(34), '')}", f'{number(real):.3g} {unit}',
                         f'{number(cpu):.3g} {unit}')

    def aligned(self):
        """The tables as padded columns (widths in bytes, ASCII only), a blank line before each."""
        lines = []
        for header, rows in self.tables:
            cells = [r.replace('≤', '<=').split('|') for r in [header] + rows]
            width = {}
            for r in cells:
                for i, c in enumerate(r):
                    width[i] = max(width.get(i, 0), len(c.encode()))
            count = max(len(r) for r in cells)
            lines.append('')
            for r in cells:
                r = r + [''] * (count - len(r))
                lines.append(''.join(c + ' ' * (width[i] - len(c.encode())) + ' | ' for i, c in enumerate(r[:-1]))
                             + r[-1])
        return lines


def bench(out, markdown, layout):
    b = Bench(out)
    for line in layout:
        line = line.rstrip('\n')
        if not line:
            continue
        kind, _, rest = line.partition('|')
        args = rest.split('|') if rest else []
        getattr(b, kind)(*args)
    with open(markdown, 'w') as f:
        f.write('\n'.join(b.markdown) + '\n')
    print('\n'.join(b.aligned()))


def table(args, rows):
    right = set()
    while args and args[0] == '--right':
        right.add(int(args[1]))
        args = args[2:]
    print(f"| {' | '.join(args)} |")
    print('|' + ''.join('---:|' if i + 1 in right else '---|' for i in range(len(args))))
    for row in rows:
        row = row.rstrip('\n')
        if row:
            print(f"| {row.replace(chr(9), ' | ')} |")


def column(path, index):
    """The column's values in the file's lines, or None when there is no file."""
    try:
        with open(path) as f:
            cells = [line.split()[index - 1:index] for line in f]
    except OSError:
        return None
    return [c[0] for c in cells if c and c[0] != '-']


def plain(value):
    return '%d' % value if value == int(value) else '%g' % value


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    command, args = argv[1], argv[2:]
    if command == 'bench' and len(args) == 2:
        bench(args[0], args[1], sys.stdin)
    elif command == 'pooled' and args:
        print(' '.join(str(v) for v in pooled(args[1:], args[0])))
    elif command == 'table':
        table(args, sys.stdin)
    elif command in ('max', 'min') and len(args) == 2:
        values = column(args[0], int(args[1]))
        if values is not None:
            values = [number(v) for v in values]
            print(plain(max(values + [0])) if command == 'max' else plain(min(values)) if values else '')
    elif command == 'above' and len(args) == 3:
        values = column(args[0], int(args[1])) or []
        print(sum(1 for v in values if v.isdigit() and int(v) > number(args[2])))
    elif command == 'mib' and len(args) == 1:
        print('%.1f MiB' % (number(args[0]) / 1024))
    elif command == 'seconds' and len(args) == 1:
        print('%.1f s' % (number(args[0]) / 1000))
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
