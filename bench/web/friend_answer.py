#!/usr/bin/env python3
"""The answer of the game against a friend on the page: how long a 40 ms tap on
a card's button (or with TQ_KEYS=1 a 40 ms press of its key) takes to come
back as the play on the canvas (the slot going blank), through the room
server and the page's WebSocket, and how much of it the page takes from the
state's arrival to that draw. In headless Chromium, two emulated 390 x 844
phones against the real room server on loopback: one plays its fitting
cards (measured), the other only when the first has none.

Measured in one run, alternating: the link's wait as built (a message ends
the game's wait at once) and as a plain 5 ms poll (a message waits for the
end of the poll's sleep; Module.tqLinkPoll), switched between plays; the
WebSocket in its worker as built and on the page itself
(Module.tqLinkOnPage), switched between rooms.

Benchmarks, not tests. Prints a Markdown table.

Usage: friend_answer.py PAGE_DIR SERVER [--plays N]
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
from touch import WATCH_ROWS, fitting, slot_cell_x  # noqa: E402

# Installed before the page's scripts: every rectangle put on the canvas, every
# touchstart, and every message of a WebSocket (before the page's own handler).
RECORD = """
window.tqPuts = []; window.tqInputs = []; window.tqMessages = []; window.tqSent = [];
const put = CanvasRenderingContext2D.prototype.putImageData;
CanvasRenderingContext2D.prototype.putImageData = function(data, x, y) {
  window.tqPuts.push([performance.now(), x, y]);
  return put.apply(this, arguments);
};
for (const type of ['touchstart', 'keydown'])
  window.addEventListener(type, e => window.tqInputs.push(performance.now()), true);
const Socket = window.WebSocket;
window.WebSocket = function(url) {
  const s = new Socket(url);
  s.addEventListener('message', e => window.tqMessages.push([performance.now(), e.data]));
  const send = s.send;
  s.send = function(text) { window.tqSent.push([performance.now(), text]); return send.apply(s, arguments); };
  return s;
};
window.WebSocket.prototype = Socket.prototype;
const Thread = window.Worker;
window.Worker = function(url) {
  const w = new Thread(url);
  w.addEventListener('message', e => { if (e.data && typeof e.data.data === 'string')
                                         window.tqMessages.push([performance.now(), e.data.data]); });
  const post = w.postMessage;
  w.postMessage = function(m) { if (typeof m === 'string') window.tqSent.push([performance.now(), m]);
                                return post.apply(w, arguments); };
  return w;
};
window.Worker.prototype = Thread.prototype;
"""


KEYS = os.environ.get('TQ_KEYS') == '1'


def rows(page):
    return page.evaluate('window.tqRows || null')


def buttons(page):
    return page.evaluate("Array.from(document.querySelectorAll('#cards button')).map(b => {"
                         " const r = b.getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })")


def start(page, url, how):
    page.navigate(url)
    page.wait_for("document.getElementById('start').textContent.startsWith('Press') && 1", 30)
    page.wait_for(WATCH_ROWS, 5)
    how()


MODES = [(socket, wait) for socket in ('worker', 'page') for wait in ('wake', 'poll')]


def measure(browser, url, plays):
    out = {m: [] for m in MODES}
    wake_part = {m: [] for m in MODES}
    rooms = 0
    while min(len(v) for v in out.values()) < plays:
        socket = 'worker' if rooms % 2 == 0 else 'page'
        rooms += 1
        a, b = browser.new_phone(own_context=True), browser.new_phone(own_context=True)
        for p in (a, b):
            p.send('Page.enable')
            p.send('Page.addScriptToEvaluateOnNewDocument', {'source': RECORD})
        start(a, url + '?sound=0&rules=0', lambda: (a.evaluate('Module.tqLinkOnPage = %s' % (
            'true' if socket == 'page' else 'false')), a.tap(*a.centre('#friend'))))
        link = a.wait_for("(() => { const l = document.getElementById('room-link'); return l.offsetParent && l.href; })()",
                          20)
        start(b, link + '&sound=0&rules=0', lambda: b.tap(*b.centre('#start')))
        a.wait_for("window.tqRows && window.tqRows[1][15] !== ' ' && window.tqRows[3][11] === ' '", 30)
        time.sleep(0.3)
        spots = {id(a): buttons(a), id(b): buttons(b)}
        wait = 'wake' if len(out[(socket, 'wake')]) <= len(out[(socket, 'poll')]) else 'poll'
        deadline = time.monotonic() + 90
        while time.monotonic() < deadline and min(len(out[(socket, w)]) for w in ('wake', 'poll')) < plays:
            now = rows(a)
            slot = fitting(now) if now else None
            if slot is None:
                other = rows(b)
                theirs = fitting(other) if other else None
                if theirs is not None:
                    b.tap(*spots[id(b)][theirs], hold=0.04)
                if now and ('ｱﾅﾀ' in ''.join(now) or 'ｱｲﾃ' in ''.join(now)):
                    break  # the deal's end
                time.sleep(0.3)
                continue
            a.evaluate('Module.tqLinkPoll = %s' % ('true' if wait == 'poll' else 'false'))
            before = now[2][15 + slot] + now[3][15 + slot]
            taps, messages = a.evaluate('window.tqInputs.length'), a.evaluate('window.tqMessages.length')
            if KEYS:
                digit = str(slot + 1)
                a.press('Digit' + digit, digit, 0x31 + slot, hold=0.04)
            else:
                a.tap(*spots[id(a)][slot], hold=0.04)
            try:
                a.wait_for("window.tqRows && (window.tqRows[2][%d] + window.tqRows[3][%d]) !== %r"
                           % (15 + slot, 15 + slot, before), 3)
            except TimeoutError:
                time.sleep(0.2)  # refused (the friend was first), or a turn-up
                continue
            at = a.evaluate('window.tqInputs[%d]' % taps)
            came = a.evaluate('(window.tqMessages.slice(%d).find(m => m[1].indexOf(\'"ev":"play"\') >= 0 &&'
                              ' m[1].indexOf(\'"by":0\') >= 0) || [null])[0]' % messages)
            drawn = a.evaluate('window.tqPuts.filter(p => p[0] >= %r && p[1] === %d && p[2] === 150).map(p => p[0])'
                               % (at, slot_cell_x(slot)))
            sent = a.evaluate('(window.tqSent.find(m => m[0] >= %r && m[1].indexOf(\'"play"\') >= 0) || [null])[0]' % at)
            if os.environ.get('TQ_DEBUG'):
                print(socket, wait, 'tap->sent', sent and sent - at, 'sent->came', came and sent and came - sent,
                      'came->drawn', drawn and came and drawn[0] - came, flush=True)
            if drawn and came is not None and came <= drawn[0]:
                out[(socket, wait)].append(drawn[0] - at)
                wake_part[(socket, wait)].append(drawn[0] - came)
                wait = 'poll' if wait == 'wake' else 'wake'
            time.sleep(0.25)
        for p in (a, b):
            p.evaluate('TQ316.inGame = false')  # leaves without the page's question
            p.send('Page.navigate', {'url': 'about:blank'})
    return out, wake_part


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('page')
    parser.add_argument('server')
    parser.add_argument('--plays', type=int, default=40)
    args = parser.parse_args()
    server = subprocess.Popen([args.server, '--page', args.page, '--bind', '127.0.0.1', '--port', '0'],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    url = server.stdout.readline().strip()
    browser = cdp.Browser()
    try:
        out, part = measure(browser, url, args.plays)
    finally:
        browser.close()
        server.terminate()
        server.wait()
    print(f"Measured {time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())}, {os.cpu_count()} cores "
          f"(load average {os.getloadavg()[0]:.1f}).\n")
    what = 'key' if KEYS else 'tap'
    print(f'| The WebSocket | the link\'s wait | {what} to the play drawn: median | p99 | the state\'s arrival to '
          'its draw: median | p99 | n |\n|---|---|---|---|---|---|---|')
    names = {'worker': 'in its worker (as built)', 'page': 'on the page', 'wake': 'a message ends it at once (as built)',
             'poll': 'a plain 5 ms poll'}
    for socket, wait in MODES:
        v, w = out[(socket, wait)], part[(socket, wait)]
        print(f'| {names[socket]} | {names[wait]} | {quantile(v, 0.5):.1f} ms | {quantile(v, 0.99):.1f} ms | '
              f'{quantile(w, 0.5):.2f} ms | {quantile(w, 0.99):.2f} ms | {len(v)} |')
    return 0


if __name__ == '__main__':
    sys.exit(main())
