#!/usr/bin/env python3
"""The page's idle cost on a phone: wake-ups of the renderer's main thread per
second and its CPU time, on an idle page, the game's title and a deal, from a
Chromium trace (the toplevel tasks of CrRendererMain) in headless Chromium
emulating a 390 x 844 phone; and the deal again with the page hidden.
Prints a Markdown table.

Usage: idle.py PAGE_DIR [SECONDS]   (PAGE_DIR: build-web/page/page)
"""
import json
import os
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'web'))
import cdp  # noqa: E402
import phone_check  # noqa: E402


def trace(browser, seconds):
    """Tasks of each renderer main thread over `seconds`: {pid: (count, cpu_us, wall_us)}.
    The page's other protocol events that arrive meanwhile are dropped."""
    events, done = [], threading.Event()
    browser.send('Tracing.start', {'transferMode': 'ReportEvents', 'traceConfig': {
        'includedCategories': ['toplevel', '__metadata'], 'excludedCategories': ['*']}})
    time.sleep(seconds)

    def collect():
        while not done.is_set():
            try:
                message = browser.events.get(timeout=0.2)
            except Exception:
                continue
            if message.get('method') == 'Tracing.dataCollected':
                events.extend(message['params']['value'])
            elif message.get('method') == 'Tracing.tracingComplete':
                done.set()
    reader = threading.Thread(target=collect)
    reader.start()
    browser.send('Tracing.end')
    done.wait(30)
    reader.join()
    main = {(e['pid'], e['tid']) for e in events
            if e.get('ph') == 'M' and e.get('name') == 'thread_name' and e['args'].get('name') == 'CrRendererMain'}
    out = {}
    for e in events:
        if (e.get('pid'), e.get('tid')) in main and e.get('ph') == 'X' and e.get('name') in (
                'ThreadControllerImpl::RunTask', 'ThreadPool_RunTask'):
            c, cpu, wall = out.get(e['pid'], (0, 0, 0))
            out[e['pid']] = (c + 1, cpu + e.get('tdur', e.get('dur', 0)), wall + e.get('dur', 0))
    return out


def measure(browser, seconds):
    per_pid = trace(browser, seconds)
    count, cpu, wall = max(per_pid.values(), default=(0, 0, 0))  # the busiest renderer is the page's
    return count / seconds, cpu / 1000 / seconds, wall / 1000 / seconds



def main(page_dir, seconds=4.0):
    seconds = float(seconds)
    server = subprocess.Popen([sys.executable, os.path.join(os.path.dirname(__file__), '..', '..', 'web', 'serve.py'),
                               page_dir, '--port', '0'], stdout=subprocess.PIPE, text=True)
    url = server.stdout.readline().strip()
    browser = cdp.Browser()
    table = []
    try:
        page = browser.new_phone()
        page.navigate('data:text/html,<p>idle</p>')
        time.sleep(1)
        table.append(('an idle page (one paragraph)',) + measure(browser, seconds))
        page.navigate(url + '?sound=0&rules=0&autostart=1&deal=3')
        page.wait_for("document.getElementById('start').classList.contains('hidden') && 1", 20)
        time.sleep(0.5)  # past the start-up's first sleeps, well inside the title's 5 s
        table.append(('the title (10 ms polls)',) + measure(browser, min(seconds, 4.0)))
        page.wait_for("(document.getElementById('lcdtext').textContent || '').indexOf('Your cards') >= 0 ||"
                      " performance.now() > 25000", 30)
        time.sleep(3)  # past the deal's beeps and the turn-up's countdown
        table.append(('a deal, no key (5 ms polls)',) + measure(browser, seconds))
        phone_check.set_minimized(browser, page, True)
        page.wait_for("document.visibilityState === 'hidden'", 5)
        table.append(('the same deal, page hidden (paused)',) + measure(browser, seconds))
        phone_check.set_minimized(browser, page, False)
    finally:
        browser.close()
        server.terminate()
        server.wait()
    print('| State | wake-ups/s | main-thread CPU ms/s | main-thread busy ms/s |')
    print('|---|---|---|---|')
    for name, rate, cpu, wall in table:
        print(f'| {name} | {rate:.0f} | {cpu:.1f} | {wall:.1f} |')
    return 0


if __name__ == '__main__':
    if len(sys.argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(*sys.argv[1:]))
