#!/usr/bin/env python3
"""The browser figures: sizes, navigation to first frame, the 5 ms poll, one glyph draw.

The first load is what a first visit fetches, as the server logs it: the
page's own requests and the service worker's (sw.js, then every file it keeps
that the browser's HTTP cache does not already hold from the page's own
requests), each counted gzipped as the server sends it.
The timed navigations then bypass the service worker (otherwise every one
after the first comes from its cache): each file comes from the server, which
answers no-cache with no validator, so nothing comes from the HTTP cache
either. Each navigation to the game's page is followed by one to the
one-frame floor page (floor/, bench/web/floor_page.cpp), A B A B, and the time
to the title is given beside the floor's time to its one frame, with the ratio
of the medians.

Benchmarks, not tests. The pages are served by web/serve.py (compressed, each
file once, as a static server does, and isolated, so that performance.now()
steps in microseconds) and timed in one headless Chromium: the game's page visited once with an empty
cache, then navigated again and again, and the benchmarks' program
(bench/web/web_bench.cpp).
Percentiles are nearest-rank: with fewer than 100 samples, p99 is the largest.

Usage: bench.py BUILD_WEB_PAGE   (the build tree of the page: page/, single/, bench/)
"""
import gzip
import os
import platform
import re
import subprocess
import sys
import tempfile
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'web'))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts', 'lib'))
import cdp  # noqa: E402
from stats import quantile  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
NAVIGATIONS = 20
# Installed in the page before its own scripts: the time and size of every
# rectangle put on a canvas, since the navigation, and when main is called.
RECORD_PUTS = """
window.tqPuts = [];
const put = CanvasRenderingContext2D.prototype.putImageData;
CanvasRenderingContext2D.prototype.putImageData = function(data, x, y) {
  window.tqPuts.push([performance.now(), data.width, data.height]);
  return put.call(this, data, x, y);
};
// and the moment the page calls the program's main.
Object.defineProperty(window, 'Module', {configurable: true, get() { return this.tqModule; }, set(m) {
  this.tqModule = m;
  const initialized = m.onRuntimeInitialized;
  m.onRuntimeInitialized = function() {
    const callMain = m.callMain;
    m.callMain = function(args) { window.tqMain = performance.now(); return callMain.call(this, args); };
    return initialized && initialized.apply(this, arguments);
  };
}});
"""
# The title screen is the first seven characters drawn (a 32 x 32 rectangle each:
# "Speed" between two suit glyphs).
TITLE_GLYPHS = 7
# The desktop game's figures beside them, as docs/PERFORMANCE.md's table has
# them (SDL under Xvfb, measured 2026-12-25 at revision 62ffc95; scripts/bench.sh).
NATIVE = {'title': ('41.0 ms', '45.2 ms', 'process start to title drawn'),
          'web_poll_5ms': ('5.126 ms', '5.254 ms', ''),
          'web_glyph_draw': ('222.7 us', '872.9 us', 'each draw timed alone')}


def size_rows(tree):
    rows = []
    for rel in ('page/tq316-speed.wasm', 'page/tq316-speed.js', 'page/tq316-speed.data',
                'page/index.html', 'page/sw.js', 'page/manifest.webmanifest', 'page/icons/icon-192.png',
                'page/icons/icon-512.png', 'page/icons/icon-maskable.png', 'single/tq316-speed.html'):
        data = open(os.path.join(tree, rel), 'rb').read()
        rows.append((rel, len(data), len(gzip.compress(data, 6, mtime=0))))
    served = [r for r in rows if r[0].startswith('page/')]
    rows.append((f'served page, all {len(served)} files once', sum(r[1] for r in served),
                 sum(r[2] for r in served)))
    floor = []
    for rel in ('floor/floor_page.wasm', 'floor/floor_page.js', 'floor/index.html'):
        data = open(os.path.join(tree, rel), 'rb').read()
        floor.append((rel, len(data), len(gzip.compress(data, 6, mtime=0))))
    rows += floor
    rows.append(('the one-frame floor page, all three', sum(r[1] for r in floor), sum(r[2] for r in floor)))
    return rows


def gzipped_size(path):
    with open(path, 'rb') as f:
        return len(gzip.compress(f.read(), 6, mtime=0))


def fetched(tree, log_text):
    """The files the server answered with 200 in `log_text`, in order: (path, gzipped bytes)."""
    rows = []
    for m in re.finditer(r'"GET (\S+) HTTP/[0-9.]+" 200 ', log_text):
        rel = urllib.parse.urlsplit(m.group(1)).path.lstrip('/')
        path = os.path.join(tree, rel)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        if os.path.isfile(path):
            rows.append((os.path.relpath(path, tree), gzipped_size(path)))
    return rows


def first_visit(page, url, log):
    """Visits the page once and waits for the title and the service worker's cache."""
    start = log.tell()
    page.navigate(url + 'page/?autostart=1&sound=0')
    puts = page.wait_for(f"window.tqPuts.filter(p => p[1] == 32 && p[2] == 32).length >= {TITLE_GLYPHS}"
                         " && window.tqPuts", 30, 'the title screen')
    times = (puts[0][0], [p[0] for p in puts if p[1] == 32 and p[2] == 32][TITLE_GLYPHS - 1])
    page.evaluate("navigator.serviceWorker.ready.then(r => !!r.active)", await_promise=True)
    page.wait_for("navigator.serviceWorker.controller !== null", 30, 'the service worker')
    time.sleep(0.5)  # the last log lines
    log.seek(start)
    return log.read(), times


def main(tree):
    log = tempfile.TemporaryFile('w+')
    server = subprocess.Popen([sys.executable, os.path.join(ROOT, 'web', 'serve.py'), tree,
                               '--port', '0'],
                              stdout=subprocess.PIPE, stderr=log, text=True,
                              env={**os.environ, 'TQ_SERVE_LOG': '1'})
    url = server.stdout.readline().strip()
    browser = cdp.Browser()
    try:
        page = browser.new_page()
        page.send('Page.enable')
        page.send('Page.addScriptToEvaluateOnNewDocument', {'source': RECORD_PUTS})
        visit_log, cold = first_visit(page, url, log)
        visit = fetched(tree, visit_log)
        page.send('Network.enable')
        page.send('Network.setBypassServiceWorker', {'bypass': True})
        first, title, floor, mains = [], [], [], []
        for i in range(NAVIGATIONS):
            page.navigate(url + 'page/?autostart=1&sound=0')
            puts = page.wait_for(f"window.tqPuts.filter(p => p[1] == 32 && p[2] == 32).length >= {TITLE_GLYPHS}"
                                 " && window.tqPuts", 30, 'the title screen')
            first.append(puts[0][0])
            mains.append(page.evaluate('window.tqMain'))
            title.append([p[0] for p in puts if p[1] == 32 and p[2] == 32][TITLE_GLYPHS - 1])
            page.navigate(url + 'floor/')
            floor.append(page.wait_for("window.tqPuts.length >= 1 && window.tqPuts", 30, 'the floor page')[0][0])
        page.navigate(url + 'bench/')
        page.wait_for("window.tqLines.includes('done') || window.tqLines.some(l => l.startsWith('error'))",
                      120, 'the benchmarks\' program')
        lines = page.evaluate('window.tqLines')
        chromium = browser.send('Browser.getVersion')['product']
    finally:
        browser.close()
        server.terminate()
        server.wait()
        log.close()
    figures = {}
    for line in lines:
        parts = line.split()
        if parts and parts[0] == 'figure':
            figures[parts[1]] = parts[2:]
        elif parts and parts[0] == 'error':
            print(line, file=sys.stderr)
            return 1

    revision = subprocess.run(['git', '-C', ROOT, 'rev-parse', '--short', 'HEAD'], capture_output=True,
                              text=True).stdout.strip()
    print(f"Measured {time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())} on {platform.machine()}, "
          f"{os.cpu_count()} cores (load average {os.getloadavg()[0]:.1f}), revision {revision}; {chromium} "
          "headless, emscripten 3.1.6, -O3.\n")
    print('| File | raw | gzipped |\n|---|---|---|')
    for name, raw, packed in size_rows(tree):
        print(f'| {name} | {raw / 1024:.1f} KiB | {packed / 1024:.1f} KiB |')
    print('\n| A first visit fetches (the page, then the service worker filling its cache) | requests | '
          'gzipped |\n|---|---|---|')
    counts = {}
    for name, size in visit:
        counts.setdefault(name, [0, size])[0] += 1
    for name, (n, size) in counts.items():
        print(f'| {name} | {n} | {n * size / 1024:.1f} KiB |')
    total = sum(r[1] for r in visit)
    print(f'| all of it: the first load (goal 100 KB = 97.7 KiB) | {len(visit)} | {total / 1024:.1f} KiB |')
    print('\n(The navigations below bypass the service worker: every file comes from the server, compressed '
          'ahead of time; the first visit is the one above, with an empty cache.)')
    print('\n| What | median | p99 | n | desktop (SDL) median | p99 |\n|---|---|---|---|---|---|')
    print(f"| Navigation to the program's main (the page and its script run, the wasm compiled, the data file's "
          f"files made) | {quantile(mains, 0.5):.1f} ms | {quantile(mains, 0.99):.1f} ms | {len(mains)} | - | - |")
    print(f'| Navigation to the first frame put on the canvas (the device picture; the first visit: {cold[0]:.1f} ms) | '
          f'{quantile(first, 0.5):.1f} ms | {quantile(first, 0.99):.1f} ms | {len(first)} | - | - |')
    n = NATIVE['title']
    print(f'| Navigation to the title screen drawn (the first visit: {cold[1]:.1f} ms) | {quantile(title, 0.5):.1f} ms | '
          f'{quantile(title, 0.99):.1f} ms | {len(title)} | {n[0]} | {n[1]} ({n[2]}) |')
    fm = quantile(floor, 0.5)
    print(f'| - the one-frame floor page, navigation to its frame (n = {len(floor)}, alternated) | '
          f'{fm:.1f} ms | {quantile(floor, 0.99):.1f} ms | {len(floor)} | - | - |')
    print(f'| - the title against the floor: ratio of the medians (goal 2 x) | '
          f'{quantile(title, 0.5) / fm:.2f} | - | - | - | - |')
    for key, what in (('web_poll_5ms', 'The 5 ms poll, sleep(5) + readKey'),
                      ('web_glyph_draw', 'A glyph draw shown on the canvas (mean of 10 in a row)')):
        median, p99, count, unit = figures[key][:4]
        n = NATIVE[key]
        print(f'| {what} | {float(median):.3f} {unit} | {float(p99):.3f} {unit} | {count} | {n[0]} | '
              f'{n[1]}{" (" + n[2] + ")" if n[2] else ""} |')
    return 0


if __name__ == '__main__':
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1]))
