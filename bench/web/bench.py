#!/usr/bin/env python3
"""The browser figures: sizes, navigation to first frame, the 5 ms poll, one glyph draw.

The first load is what a first visit fetches, as the server logs it: the
page's own requests and the service worker's (sw.js, then every file it keeps
that the browser's HTTP cache does not already hold from the page's own
requests), each counted as the server sends it (brotli where the build made a
copy, else gzip). A returning visit is counted likewise (a rebuild with no
change gives the same files, so it costs the same).
The true first visits then go to the game's page and to the one-frame floor
page (floor/, bench/web/floor_page.cpp, built with the game's settings) in
turn, A B A B, each with the browser's cache and the site's storage (its
worker, its caches, its settings) cleared first: the time to the title is
given beside the floor's time to its one frame, with the ratio of the
medians. The timed navigations after them bypass the service worker
(otherwise every one after the first comes from its cache): each file comes
from the server, which answers no-cache with no validator, so nothing comes
from the HTTP cache either; the page and the floor alternate again.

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
FIRST_VISITS = 12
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


def size_row(tree, rel):
    """(name, raw, gzipped, brotli or None) of one file."""
    path = os.path.join(tree, rel)
    data = open(path, 'rb').read()
    brotli = os.path.getsize(path + '.br') if os.path.isfile(path + '.br') else None
    return rel, len(data), len(gzip.compress(data, 6, mtime=0)), brotli


def size_rows(tree):
    rows = [size_row(tree, rel) for rel in (
        'page/tq316-speed.wasm', 'page/tq316-speed.js', 'page/tq316-speed.data', 'page/index.html', 'page/sw.js',
        'page/manifest.webmanifest', 'page/icons/icon-192.png', 'page/icons/icon-512.png',
        'page/icons/icon-maskable.png', 'single/tq316-speed.html')]
    served = [r for r in rows if r[0].startswith('page/')]
    rows.append((f'served page, all {len(served)} files once', sum(r[1] for r in served),
                 sum(r[2] for r in served), sum(r[3] or r[2] for r in served)))
    floor = [size_row(tree, rel) for rel in ('floor/floor_page.wasm', 'floor/floor_page.js', 'floor/index.html')]
    rows += floor
    rows.append(('the one-frame floor page, all three', sum(r[1] for r in floor), sum(r[2] for r in floor), None))
    return rows


def fetched(tree, log_text):
    """The files the server answered with 200 in `log_text`, in order: (path,
    bytes sent), the size the server logged (its compressed body), else the file's."""
    rows = []
    for m in re.finditer(r'"GET (\S+) HTTP/[0-9.]+" 200 (\S+)', log_text):
        rel = urllib.parse.urlsplit(m.group(1)).path.lstrip('/')
        path = os.path.join(tree, rel)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        if os.path.isfile(path):
            size = int(m.group(2)) if m.group(2).isdigit() else os.path.getsize(path)
            rows.append((os.path.relpath(path, tree), size))
    return rows


def clear(page, url):
    """A browser that has never seen the site: no HTTP cache, no worker, no storage."""
    page.send('Page.navigate', {'url': 'about:blank'})
    page.wait_for("location.href === 'about:blank' && document.readyState === 'complete'", 30, 'about:blank')
    page.send('Network.clearBrowserCache')
    page.send('Storage.clearDataForOrigin', {'origin': url.rstrip('/'), 'storageTypes': 'all'})


def title_time(page, url):
    page.navigate(url + 'page/?autostart=1&sound=0')
    puts = page.wait_for(f"window.tqPuts.filter(p => p[1] == 32 && p[2] == 32).length >= {TITLE_GLYPHS}"
                         " && window.tqPuts", 30, 'the title screen')
    return puts[0][0], [p[0] for p in puts if p[1] == 32 and p[2] == 32][TITLE_GLYPHS - 1], page.evaluate('window.tqMain')


def floor_time(page, url):
    page.navigate(url + 'floor/')
    return page.wait_for("window.tqPuts.length >= 1 && window.tqPuts", 30, 'the floor page')[0][0]


def visit(page, url, log, check_worker=False):
    """Visits the page once, waits for the title and the service worker's cache
    (and with `check_worker` for the browser's check of the worker, which it
    makes at a navigation when it likes), and returns what the server logged
    meanwhile."""
    start = log.tell()
    title_time(page, url)
    page.evaluate("navigator.serviceWorker.ready.then(r => !!r.active)", await_promise=True)
    page.wait_for("navigator.serviceWorker.controller !== null", 30, 'the service worker')
    if check_worker:
        page.evaluate('navigator.serviceWorker.getRegistration().then(r => r.update()).then(() => 1)',
                      await_promise=True)
    time.sleep(0.5)  # the last log lines
    log.seek(0, 2)
    end = log.tell()
    log.seek(start)
    return log.read(end - start)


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
        visit_log = visit(page, url, log)
        back_log = visit(page, url, log, check_worker=True)
        first_visit = fetched(tree, visit_log)
        returning = fetched(tree, back_log)
        cold_title, cold_floor = [], []
        for i in range(FIRST_VISITS):
            clear(page, url)
            cold_title.append(title_time(page, url)[1])
            clear(page, url)
            cold_floor.append(floor_time(page, url))
        page.send('Network.enable')
        page.send('Network.setBypassServiceWorker', {'bypass': True})
        first, title, floor, mains = [], [], [], []
        for i in range(NAVIGATIONS):
            put, drawn, main_at = title_time(page, url)
            first.append(put)
            title.append(drawn)
            mains.append(main_at)
            floor.append(floor_time(page, url))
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
    print('| File | raw | gzipped | brotli |\n|---|---|---|---|')
    for name, raw, packed, brotli in size_rows(tree):
        print(f'| {name} | {raw / 1024:.1f} KiB | {packed / 1024:.1f} KiB | '
              f'{"-" if brotli is None else f"{brotli / 1024:.1f} KiB"} |')
    for what, got in (('A first visit fetches (the page, then the service worker filling its cache)', first_visit),
                      ('A returning visit fetches (the same after a rebuild with no change)', returning)):
        print(f'\n| {what} | requests | bytes sent |\n|---|---|---|')
        counts = {}
        for name, size in got:
            counts.setdefault(name, [0, 0])
            counts[name][0] += 1
            counts[name][1] += size
        for name, (n, size) in counts.items():
            print(f'| {name} | {n} | {size / 1024:.1f} KiB |')
        total = sum(r[1] for r in got)
        goal = ' (goal 100 KB = 97.7 KiB)' if got is first_visit else ''
        print(f'| all of it{goal} | {len(got)} | {total / 1024:.1f} KiB |')
    tm, fm = quantile(cold_title, 0.5), quantile(cold_floor, 0.5)
    print(f'\n| True first visits (cache and storage cleared before each, alternated) | median | p99 | n |\n'
          '|---|---|---|---|')
    print(f'| Navigation to the title screen drawn | {tm:.1f} ms | {quantile(cold_title, 0.99):.1f} ms | '
          f'{len(cold_title)} |')
    print(f'| - the one-frame floor page, navigation to its frame | {fm:.1f} ms | {quantile(cold_floor, 0.99):.1f} ms | '
          f'{len(cold_floor)} |')
    print(f'| - the title against the floor on a first visit: ratio of the medians (goal 2 x) | {tm / fm:.2f} | - | - |')
    print('\n(The navigations below bypass the service worker: every file comes from the server, compressed '
          'ahead of time.)')
    print('\n| What | median | p99 | n | desktop (SDL) median | p99 |\n|---|---|---|---|---|---|')
    print(f"| Navigation to the program's main (the page and its script run, the wasm compiled, the data file's "
          f"files made) | {quantile(mains, 0.5):.1f} ms | {quantile(mains, 0.99):.1f} ms | {len(mains)} | - | - |")
    print(f'| Navigation to the first frame put on the canvas (the device picture) | '
          f'{quantile(first, 0.5):.1f} ms | {quantile(first, 0.99):.1f} ms | {len(first)} | - | - |')
    n = NATIVE['title']
    print(f'| Navigation to the title screen drawn | {quantile(title, 0.5):.1f} ms | '
          f'{quantile(title, 0.99):.1f} ms | {len(title)} | {n[0]} | {n[1]} ({n[2]}) |')
    fm = quantile(floor, 0.5)
    print(f'| - the one-frame floor page, navigation to its frame (n = {len(floor)}, alternated) | '
          f'{fm:.1f} ms | {quantile(floor, 0.99):.1f} ms | {len(floor)} | - | - |')
    print(f'| - the title against the floor: ratio of the medians | '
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
