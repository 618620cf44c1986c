#!/usr/bin/env python3
"""The game's page in headless Chromium, end to end.

- The served page: the rules open at the first visit, the start overlay, a key
  closes them and starts the program with sound; the
  title on the canvas equals the native screenshot tool's title pixel for
  pixel; the title's two beeps play; the start key does not end the title (it
  still shows 4 s later); a key shows LEVEL 1 / GAME START; a deal
  appears; leaving the page ends the program and the page says so.
- The same page with its touch buttons and no start overlay: a click on
  button 1 ends the title like the key 1.
- The single-file page from file://, large window: its title equals the
  native large title.
- Copies of the served page with its data file damaged (bytes changed in the
  middle, the size kept) or empty (data_file_check.py): the page stops with
  its line about the data file, and the program never starts.
Screens are read from the canvas with read_lcd (the tests' screen reader).
Real time runs in the browser, so only stable screens are checked, each within
a generous timeout; exact timing is the wasm replay check's.

- The page as a phone game (phone_check.py): the layout at phone sizes, the
  card buttons and taps in order, ?deal=N against the replay tool, the rules
  and a hidden page that stop the game, the display in words, a reload that
  asks, installability, a random game's shared deal and a reload with the
  server stopped.
- The service worker's copy (offline_copy_check.py): a first visit fetches
  each file once; after a rebuild the new files reach the new copy.

Usage: browser_check.py PAGE_DIR SINGLE_HTML READ_LCD TITLE_PNG TITLE_LARGE_PNG REPLAY GAME_DIR
"""
import os
import re
import subprocess
import sys
import tempfile
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import data_file_check  # noqa: E402
import offline_copy_check  # noqa: E402
import phone_check  # noqa: E402
from screens import deal_shown, level_one_or_its_deal, title_shown  # noqa: E402

SPACE = ('Space', ' ', 0x20)
# The phone check's deal: after its first turn-up two cards fit one after the
# other, then three more in a row, and the computer has a card to play.
PHONE_DEAL = 25


def read_png_rgb(path):
    """The RGB bytes of an 8-bit RGBA or RGB PNG, with its size."""
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', path
    at, idat, w, h, channels = 8, b'', 0, 0, 0
    while at < len(data):
        length = int.from_bytes(data[at:at + 4], 'big')
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        if kind == b'IHDR':
            w, h = int.from_bytes(body[0:4], 'big'), int.from_bytes(body[4:8], 'big')
            assert body[8] == 8 and body[9] in (2, 6) and body[12] == 0, 'an 8-bit RGB(A) PNG'
            channels = 4 if body[9] == 6 else 3
        elif kind == b'IDAT':
            idat += body
        at += 12 + length
    raw, stride = zlib.decompress(idat), w * channels
    rows, previous = [], bytearray(stride)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = previous[i], previous[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        previous = line
    pixels = b''.join(rows)
    rgb = b''.join(pixels[i:i + 3] for i in range(0, len(pixels), channels)) if channels == 4 else pixels
    return w, h, rgb


def rgb_of(rgba):
    out = bytearray(len(rgba) // 4 * 3)
    out[0::3], out[1::3], out[2::3] = rgba[0::4], rgba[1::4], rgba[2::4]
    return bytes(out)


class Check:
    def __init__(self, read_lcd, work):
        self.read_lcd, self.work, self.failures = read_lcd, work, []

    def fail(self, what):
        print('FAIL: ' + what, flush=True)
        self.failures.append(what)

    def rows(self, page):
        """The LCD's four rows as lists of character codes (0: a cell no glyph matches)."""
        return self.rows_of(page.canvas())

    def rows_of(self, canvas):
        w, h, rgba = canvas
        ppm = os.path.join(self.work, 'canvas.ppm')
        with open(ppm, 'wb') as f:
            f.write(b'P6\n%d %d\n255\n' % (w, h) + rgb_of(rgba))
        text = subprocess.run([self.read_lcd, ppm, '0', '0'], check=True, capture_output=True,
                              text=True).stdout.splitlines()
        return [[int(t[1:-1]) if t.startswith('{') else ord(t)
                 for t in re.findall(r'\{\d+\}|.', line)] for line in text]

    def wait_rows(self, page, test, timeout, what):
        """The canvas (width, height, RGBA) once its rows pass `test`; None after `timeout`."""
        deadline = time.monotonic() + timeout
        rows = None
        while time.monotonic() < deadline:
            canvas = page.canvas()
            rows = self.rows_of(canvas)
            if test(rows):
                return canvas
            time.sleep(0.05)
        self.fail(f'{what}: not shown within {timeout} s; the LCD read {rows}')
        return None

    def canvas_equals(self, canvas, png, what):
        """`canvas` as wait_rows gave it: the very picture whose rows were read
        (the title moves on by itself after five seconds, sooner than a loaded
        machine may take to read the canvas twice)."""
        w, h, rgba = canvas
        pw, ph, want = read_png_rgb(png)
        if (w, h) != (pw, ph):
            return self.fail(f'{what}: canvas {w} x {h}, the native picture {pw} x {ph}')
        got = rgb_of(rgba)
        if got != want:
            bad = [i // 3 for i in range(0, len(got), 3) if got[i:i + 3] != want[i:i + 3]]
            self.fail(f'{what}: {len(bad)} pixels differ from the native picture, '
                      f'the first at ({bad[0] % w}, {bad[0] // w})')


def start_server(page_dir):
    server = subprocess.Popen([sys.executable, os.path.join(os.path.dirname(__file__), '..', '..',
                                                            'web', 'serve.py'), page_dir, '--port', '0'],
                              stdout=subprocess.PIPE, text=True)
    return server, server.stdout.readline().strip()


def main(page_dir, single_html, read_lcd, title_png, title_large_png, replay, game_dir):
    work = tempfile.mkdtemp(prefix='tq-browser-check-')
    check = Check(read_lcd, work)
    server, url = start_server(page_dir)
    browser = cdp.Browser()
    try:
        # The served page, played with keys and with sound.
        page = browser.new_page()
        page.navigate(url + '?large=0&sound=1')
        page.wait_for("document.getElementById('start').textContent.startsWith('Press') && 1", 20,
                      'the start overlay asks for a key')
        if page.evaluate("document.getElementById('rules').classList.contains('hidden')"):
            check.fail('the rules are not open at the first visit')
        started = time.monotonic()
        page.press(*SPACE)
        if not page.evaluate("document.getElementById('rules').classList.contains('hidden')"):
            check.fail('a key did not close the rules')
        title = check.wait_rows(page, title_shown, 10, 'the title screen')
        if title:
            check.canvas_equals(title, title_png, 'the title')
            if page.evaluate('document.title') != 'TQ-316 SPEED':
                check.fail('page title ' + repr(page.evaluate('document.title')))
            if not page.evaluate("document.getElementById('icon').href.startsWith('blob:')"):
                check.fail('the small icon did not become the favicon')
        try:
            page.wait_for('Module.tqWavesPlayed >= 2', 5, 'the title beeps')
        except TimeoutError:
            check.fail('the title beeps did not play; audio is ' +
                       str(page.evaluate('Module.tqPage.audio() && Module.tqPage.audio().state')))
        # The key that started the page is the page's: the title's five seconds are the game's.
        time.sleep(max(0.0, started + 4 - time.monotonic()))
        if not title_shown(check.rows(page)):
            check.fail(f'4 s after the start key the title has gone: {check.rows(page)}')
        page.press(*SPACE)
        check.wait_rows(page, level_one_or_its_deal, 10, 'LEVEL 1 / GAME START after a key')
        check.wait_rows(page, deal_shown, 20, 'the first deal')
        page.evaluate("window.dispatchEvent(new PageTransitionEvent('pagehide', {persisted: true}))")
        try:
            page.wait_for("!document.getElementById('ended').classList.contains('hidden')", 5)
        except TimeoutError:
            check.fail('leaving the page did not end the program')

        # The touch buttons, and a start without the overlay.
        page = browser.new_page()
        page.navigate(url + '?large=0&sound=0&buttons=1&autostart=1')
        if check.wait_rows(page, title_shown, 20, 'the title without a start key'):
            x, y = page.evaluate("(() => { const r = document.querySelector('#cards button')"
                                 ".getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()")
            page.mouse(x, y, True)
            time.sleep(0.15)
            page.mouse(x, y, False)
            check.wait_rows(page, level_one_or_its_deal, 10, 'LEVEL 1 after a click on button 1')

        # The single file from file://, in the large window.
        page = browser.new_page(1600, 1000)
        page.navigate('file://' + os.path.abspath(single_html) + '?large=1&sound=0&autostart=1')
        title = check.wait_rows(page, title_shown, 20, 'the single file\'s title')
        if title:
            check.canvas_equals(title, title_large_png, 'the single file\'s large title')

        # Damaged and empty data files, each on a copy of the page with a server of its own.
        data_file_check.run(check, browser, page_dir, work)

        # The worker's offline copy, on a copy of the page with a server of its own.
        offline_copy_check.run(check, browser, page_dir, work)

        # The page as a phone game; it stops the server to reload offline.
        phone_check.run(check, browser, url, server, replay, game_dir, PHONE_DEAL)
    finally:
        browser.close()
        server.terminate()
        server.wait()
    if check.failures:
        print(f'browser check: {len(check.failures)} failed')
        return 1
    print('PASS: the page in headless Chromium')
    return 0


if __name__ == '__main__':
    if len(sys.argv) != 8:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(*sys.argv[1:]))
