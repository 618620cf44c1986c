#!/usr/bin/env python3
"""The page with a data file that is not the one it was built with, in headless
Chromium: copies of the served page with tq316-speed.data damaged (4 KB in its
middle changed, its size kept) or empty, each served on its own. The page must
stop with its line about the data file, and the program never start. Run by
browser_check.py, which owns the browser and the Check; or on its own, for
scripts/reliability.sh, printing one line per case: "case result ms line".

Usage: data_file_check.py PAGE_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
LINE = "The game's data file (tq316-speed.data) is damaged or incomplete: reload the page."
CASES = ('damaged', 'empty')


def spoil(data, kind):
    with open(data, 'r+b') as f:
        if kind == 'empty':
            f.truncate(0)
            return
        f.seek(os.path.getsize(data) // 2)
        middle = f.read(4096)
        f.seek(-len(middle), os.SEEK_CUR)
        f.write(bytes(b ^ 0x5A for b in middle))


def one(browser, page_dir, work, kind):
    """The page with its data file spoiled as `kind`: (what went wrong or None, ms to the line, the line)."""
    folder = os.path.join(work, 'data-' + kind)
    shutil.copytree(page_dir, folder)
    spoil(os.path.join(folder, 'tq316-speed.data'), kind)
    server = subprocess.Popen([sys.executable, os.path.join(ROOT, 'web', 'serve.py'), folder, '--port', '0'],
                              stdout=subprocess.PIPE, text=True)
    try:
        url = server.stdout.readline().strip()
        page = browser.new_page()
        start = time.monotonic()
        page.navigate(url + '?large=0&sound=0&autostart=1')
        try:
            page.wait_for("!document.getElementById('ended').classList.contains('hidden')", 20)
        except TimeoutError:
            return 'the page did not stop', None, ''
        ms = round((time.monotonic() - start) * 1000)
        text = page.evaluate("document.getElementById('ended').firstChild.textContent")
        if text != LINE:
            return f'the page says {text!r}', ms, text
        if page.evaluate('!!Module.calledRun'):
            return 'the program started', ms, text
        return None, ms, text
    finally:
        server.terminate()
        server.wait()


def run(check, browser, page_dir, work):
    for kind in CASES:
        wrong, _, _ = one(browser, page_dir, work, kind)
        if wrong:
            check.fail(f'a {kind} data file: {wrong}')


def main(page_dir):
    work = tempfile.mkdtemp(prefix='tq-data-file-check-')
    browser = cdp.Browser()
    failed = 0
    try:
        for kind in CASES:
            wrong, ms, text = one(browser, page_dir, work, kind)
            failed += wrong is not None
            print(f'{kind} {"FAIL" if wrong else "PASS"} {ms if ms is not None else "-"} {wrong or text}',
                  flush=True)
    finally:
        browser.close()
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == '__main__':
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1]))
