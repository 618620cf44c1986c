#!/usr/bin/env python3
"""Touch to card: how long a tap on a card's button (and, for comparison, the
card's key) takes from its touchstart (keydown) to the first draw of the play
on the canvas (the slot going blank), in headless Chromium emulating a
390 x 844 phone. The pages of each folder given are measured in turn, one
deal after another, in one browser, so that two builds compare side by side.

Each deal is played by the rules: a tap (40 ms) or a key (40 ms) on a card
that fits a centre pile, read from the LCD's text that the page hears, then a
wait until the play has drawn its next card. Taps and keys alternate.

Benchmarks, not tests. Prints a Markdown table.

Usage: touch.py PAGE_DIR [PAGE_DIR...] [--deals N] [--plays N]
"""
import argparse
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'web'))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts', 'lib'))
import cdp  # noqa: E402
from stats import quantile  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
RANKS = 'A23456789TJQK'
# Installed before the page's scripts: every rectangle put on the canvas, and
# every touchstart and keydown, with their times.
RECORD = """
window.tqPuts = []; window.tqInputs = [];
const put = CanvasRenderingContext2D.prototype.putImageData;
CanvasRenderingContext2D.prototype.putImageData = function(data, x, y) {
  window.tqPuts.push([performance.now(), x, y, data.width, data.height]);
  return put.apply(this, arguments);
};
for (const type of ['touchstart', 'keydown'])
  window.addEventListener(type, e => window.tqInputs.push([type, performance.now()]), true);
"""
# Watches the LCD's text that the backend hands the page.
WATCH_ROWS = """(() => { const page = Module.tqPage, lcd = page.lcd;
  page.lcd = function(rows) { window.tqRows = rows; return lcd.apply(this, arguments); }; return 1; })()"""


def slot_cell_x(slot):
    return 123 + 32 * (15 + slot)


def fitting(rows):
    """The player's first slot whose card fits a centre pile, or None."""
    piles = [RANKS.find(rows[1][c]) + 1 for c in (15, 18)]
    for s in range(4):
        r = RANKS.find(rows[3][15 + s]) + 1
        if r and rows[2][15 + s] != ' ' and any(p and abs(r - p) in (1, 12) for p in piles):
            return s
    return None


def rows(page):
    return page.evaluate('window.tqRows || null')


def go(page, address):
    """Opens `address`, letting go of a game in progress when the page asks first."""
    page.evaluate('window.tqLeft = 1; setTimeout(() => { location.href = %r; })' % address)
    try:
        page.wait_event('Page.javascriptDialogOpening', 1)
        page.send('Page.handleJavaScriptDialog', {'accept': True})
    except TimeoutError:
        pass
    deadline = time.monotonic() + 30
    while True:
        try:
            if page.evaluate("!window.tqLeft && document.readyState === 'complete'"):
                return
        except cdp.ProtocolError:
            pass  # the old page went away under the question
        if time.monotonic() > deadline:
            raise TimeoutError('loading ' + address)
        time.sleep(0.05)


def play_deal(page, url, deal, plays, out):
    go(page, url + '?sound=0&rules=0&deal=%d' % deal)
    page.wait_for("document.getElementById('start').textContent.startsWith('Press') && 1", 30)
    page.wait_for(WATCH_ROWS, 5)
    page.tap(*page.centre('#start'))
    page.wait_for("window.tqRows && window.tqRows[1].indexOf('Speed') >= 0", 20, 'the title')
    page.tap(*page.centre('#cards button, #buttons button'))
    # The first deal's piles are down and the countdown is over: the play loop polls.
    page.wait_for("window.tqRows && window.tqRows[1][15] !== ' ' && window.tqRows[1][18] !== ' ' &&"
                  " window.tqRows[3][11] === ' ' && /[A2-9TJQK]{4}/.test(window.tqRows[3].slice(15, 19))", 30)
    time.sleep(0.3)
    buttons = page.evaluate("Array.from(document.querySelectorAll('#cards button, #buttons button')).map(b => {"
                            " const r = b.getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })")
    by_key = len(out['key']) < len(out['tap'])
    deadline = time.monotonic() + 40
    done = 0
    while done < plays and time.monotonic() < deadline:
        now = rows(page)
        slot = fitting(now) if now else None
        if slot is None:
            time.sleep(0.1)
            continue
        before = (now[2][15 + slot], now[3][15 + slot])
        inputs = page.evaluate('window.tqInputs.length')
        if by_key:
            digit = str(slot + 1)
            page.press('Digit' + digit, digit, 0x31 + slot, hold=0.04)
        else:
            page.tap(*buttons[slot], hold=0.04)
        try:
            page.wait_for("window.tqRows && window.tqRows[3][%d] !== ' ' && (window.tqRows[2][%d] + window.tqRows[3][%d])"
                          " !== %r" % (15 + slot, 15 + slot, 15 + slot, before[0] + before[1]), 3)
        except TimeoutError:
            time.sleep(0.2)  # the computer played first, or the deck is used up
            continue
        at = page.evaluate('window.tqInputs[%d][1]' % inputs)
        puts = page.evaluate('window.tqPuts.filter(p => p[0] >= %r && p[1] === %d && p[2] === 150)'
                             ' .map(p => p[0])' % (at, slot_cell_x(slot)))
        if puts:
            out['key' if by_key else 'tap'].append(puts[0] - at)
            done += 1
            by_key = not by_key
        time.sleep(0.25)


def measure(browser, url, deals, plays):
    out = {'tap': [], 'key': []}
    page = browser.new_phone()
    page.send('Page.enable')
    page.send('Page.addScriptToEvaluateOnNewDocument', {'source': RECORD})
    for deal in range(1, deals + 1):
        play_deal(page, url, deal, plays, out)
    go(page, 'about:blank')
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('pages', nargs='+')
    parser.add_argument('--deals', type=int, default=6)
    parser.add_argument('--plays', type=int, default=6)
    args = parser.parse_args()
    servers, results = [], []
    browser = cdp.Browser()
    try:
        for folder in args.pages:
            server = subprocess.Popen([sys.executable, os.path.join(ROOT, 'web', 'serve.py'), folder, '--port', '0'],
                                      stdout=subprocess.PIPE, text=True)
            servers.append(server)
            url = server.stdout.readline().strip()
            results.append((folder, measure(browser, url, args.deals, args.plays)))
    finally:
        browser.close()
        for server in servers:
            server.terminate()
            server.wait()
    print(f"Measured {time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())}, {os.cpu_count()} cores "
          f"(load average {os.getloadavg()[0]:.1f}).\n")
    print('| Page | input | median | p99 | n |\n|---|---|---|---|---|')
    for folder, out in results:
        for kind, what in (('tap', 'a 40 ms tap on the card\'s button'), ('key', 'a 40 ms press of the card\'s key')):
            v = out[kind]
            if v:
                print(f'| {folder} | {what} | {quantile(v, 0.5):.1f} ms | {quantile(v, 0.99):.1f} ms | {len(v)} |')
            else:
                print(f'| {folder} | {what} | - | - | 0 |')
    return 0


if __name__ == '__main__':
    sys.exit(main())
