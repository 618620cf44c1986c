"""The service worker's offline copy, in headless Chromium, on a copy of the
page served from a scratch folder: a first visit fetches each of the page's
own files once (the worker takes the page's own downloads from the HTTP cache
instead of fetching them again); a rebuild that changes nothing costs a
returning visit nothing but the worker's own check; and after a rebuild that
changes the page the new worker keeps the new page, not the copy the HTTP
cache still holds from the old build, and fetches nothing else again (the
rest it takes from the old worker's cache). Run by browser_check.py, which
owns the browser and the Check."""
import collections
import os
import re
import shutil
import subprocess
import sys
import urllib.parse

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
KEPT = ['index.html', 'manifest.webmanifest', 'icons/icon-192.png', 'tq316-speed.js', 'tq316-speed.wasm',
        'tq316-speed.data']
CACHES = "caches.keys().then(k => k.filter(n => n.startsWith('tq316-speed-')))"


def make_worker(folder):
    """Writes folder/sw.js for the files the folder holds now, as the build does."""
    subprocess.run(['cmake', '-DTEMPLATE=' + os.path.join(ROOT, 'web', 'sw.js'),
                    '-DOUT=' + os.path.join(folder, 'sw.js'), '-DROOT=' + folder,
                    '-DFILES=' + ';'.join(os.path.join(folder, f) for f in KEPT),
                    '-P', os.path.join(ROOT, 'cmake', 'web-sw.cmake')], check=True)


def answered(log_path, start):
    """How often the server answered each path with 200 since `start` in its log."""
    with open(log_path) as f:
        f.seek(start)
        text = f.read()
    return collections.Counter(urllib.parse.urlsplit(m.group(1)).path
                               for m in re.finditer(r'"GET (\S+) HTTP/[0-9.]+" 200 ', text))


def worker_holds(page, name, file):
    return page.evaluate(f"caches.open({name!r}).then(c => c.match({file!r})).then(r => r ? r.text() : null)",
                         await_promise=True)


def run(check, browser, page_dir, work):
    folder = os.path.join(work, 'served')
    shutil.copytree(page_dir, folder)
    log_path = os.path.join(work, 'served.log')
    log = open(log_path, 'w')
    server = subprocess.Popen([sys.executable, os.path.join(ROOT, 'web', 'serve.py'), folder, '--port', '0'],
                              stdout=subprocess.PIPE, stderr=log, text=True,
                              env={**os.environ, 'TQ_SERVE_LOG': '1'})
    failures = len(check.failures)
    try:
        url = server.stdout.readline().strip()
        page = browser.new_page()
        page.navigate(url + '?sound=0&autostart=1')
        page.wait_for('navigator.serviceWorker.controller !== null', 30, 'the service worker')
        first = page.evaluate(CACHES, await_promise=True)
        # The page's own files; the browser fetches the manifest's icons itself,
        # at its own moment, which may be before or after the worker's.
        twice = {p: n for p, n in answered(log_path, 0).items()
                 if n > 1 and not p.startswith('/icons/') and p != '/manifest.webmanifest'}
        if twice:
            check.fail(f'a first visit fetched files more than once: {twice}')
        if len(first) != 1 or worker_holds(page, first[0], 'tq316-speed.wasm') is None:
            return check.fail(f'the worker keeps no copy after the first visit: {first}')

        # A rebuild that changes nothing: a returning visit fetches only sw.js
        # (the browser's check of the worker, which finds it unchanged).
        make_worker(folder)
        start = os.path.getsize(log_path)
        page.navigate(url + '?sound=0&autostart=1')
        page.wait_for('navigator.serviceWorker.controller !== null', 30, 'the service worker')
        page.evaluate('navigator.serviceWorker.getRegistration().then(r => r.update()).then(() => 1)', await_promise=True)
        again = dict(answered(log_path, start))
        if again != {'/sw.js': again.get('/sw.js', 0)} or page.evaluate(CACHES, await_promise=True) != first:
            check.fail(f'a rebuild with no change: a returning visit fetched {again}')

        # A rebuild changes the page; the browser's HTTP cache still has the old one.
        with open(os.path.join(folder, 'index.html'), 'a') as f:
            f.write('<!-- rebuilt -->\n')
        make_worker(folder)
        start = os.path.getsize(log_path)
        page.navigate(url + '?sound=0&autostart=1')
        try:
            name = page.wait_for(f"{CACHES}.then(k => k.length == 1 && k[0] != {first[0]!r} && k[0])", 30,
                                 await_promise=True)
        except TimeoutError:
            return check.fail('after a rebuild no new worker replaced the old copy: ' +
                              repr(page.evaluate(CACHES, await_promise=True)))
        fetched = {p for p in answered(log_path, start) if not p.startswith('/icons/')}
        if fetched - {'/sw.js', '/', '/index.html'}:
            check.fail(f'after a rebuild of the page alone the worker fetched {sorted(fetched)}')
        for address in ('./', 'index.html'):
            text = worker_holds(page, name, address) or ''
            if '<!-- rebuilt -->' not in text:
                check.fail(f'after a rebuild the worker keeps the old {address} from the HTTP cache')
        if len(check.failures) == failures:
            print('offline copy: the page\'s files fetched once on a first visit; a rebuild with no change fetched '
                  'only sw.js; a rebuild\'s new page reaches the new copy, the rest kept', flush=True)
    finally:
        server.terminate()
        server.wait()
        log.close()
