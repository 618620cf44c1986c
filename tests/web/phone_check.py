"""The page as a phone game, in headless Chromium emulating a 390 x 844 phone
(device pixel ratio 3, touch): the layout at phone sizes, 40 ms taps, ?deal=N
against the replay tool, a hidden page, the accessibility tree, installability
and a reload with the server gone. Run by browser_check.py, which owns the
browser, the server and the screen reader (Check)."""
import json
import os
import re
import subprocess
import time

from screens import deal_shown, level_one_or_its_deal, title_shown

RANKS = 'A23456789TJQK'
# Portrait and landscape phone viewports the layout must fit, in css px.
SIZES = [(390, 844), (360, 640), (430, 932), (844, 390), (568, 320)]
MIN_CELL = 17      # css px wide at 390 x 844
MIN_BUTTON = 48    # css px


def layout(page):
    """Where the page's parts lie, in css px, and the width of an LCD cell."""
    return page.evaluate("""(() => {
      const box = id => { const r = document.getElementById(id).getBoundingClientRect();
                          return [r.left, r.top, r.right, r.bottom]; };
      const screen = document.getElementById('screen');
      return {vw: innerWidth, vh: innerHeight, scrollW: document.documentElement.scrollWidth,
              scrollH: document.documentElement.scrollHeight,
              cell: screen.getBoundingClientRect().width / screen.width * 32,
              parts: Object.fromEntries(['device', 'start', 'buttons', 'bar', 'settings'].map(id => [id, box(id)])),
              buttons: Array.from(document.querySelectorAll('#buttons button')).map(b => {
                const r = b.getBoundingClientRect(); return [b.dataset.code, r.left, r.width, r.height]; })};
    })()""")


def frames(page, n=2):
    page.evaluate("new Promise(r => { let n = %d; const f = () => --n ? requestAnimationFrame(f) : r(1);"
                  " requestAnimationFrame(f); })" % n, await_promise=True)


def check_layout(check, page):
    cells = {}
    for w, h in SIZES:
        page.phone(w, h)
        page.wait_for('innerWidth === %d && innerHeight === %d' % (w, h), 5, 'the viewport %d x %d' % (w, h))
        frames(page)
        m = layout(page)
        cells[(w, h)] = m['cell']
        where = f'{w} x {h}'
        if m['scrollW'] > w or m['scrollH'] > h:
            check.fail(f'{where}: the page needs scrolling ({m["scrollW"]} x {m["scrollH"]})')
        for name, (left, top, right, bottom) in m['parts'].items():
            if name == 'start' and right <= left:
                continue  # started already: the overlay is gone
            if left < -0.5 or top < -0.5 or right > w + 0.5 or bottom > h + 0.5:
                check.fail(f'{where}: #{name} at {[round(v) for v in (left, top, right, bottom)]} is cut off')
        codes = [b[0] for b in sorted(m['buttons'], key=lambda b: b[1])]
        if codes != ['Digit1', 'Digit2', 'Digit3', 'Digit4']:
            check.fail(f'{where}: the buttons left to right are {codes}')
        if m['parts']['buttons'][1] < m['parts']['device'][3]:
            check.fail(f'{where}: the buttons are not under the LCD')
        small = [b for b in m['buttons'] if min(b[2], b[3]) < MIN_BUTTON]
        if small:
            check.fail(f'{where}: buttons smaller than {MIN_BUTTON} css px: {small}')
    print('phone: LCD cell %s css px' % ', '.join(f'{w}x{h} {c:.1f}' for (w, h), c in cells.items()), flush=True)
    if cells[(390, 844)] < MIN_CELL:
        check.fail(f'390 x 844: an LCD cell is {cells[(390, 844)]:.1f} css px wide, under {MIN_CELL}')
    page.phone(390, 844)
    page.wait_for('innerWidth === 390', 5)


def replay_first_deal(replay, game_dir, seed):
    """The LCD's character codes once the first deal's centre cards lie, from the replay tool."""
    out = subprocess.run([os.path.abspath(replay), '--seed', str(seed), '--until', '15000'], cwd=game_dir, check=True,
                         capture_output=True, text=True).stdout.splitlines()
    grid = [[32] * 20 for _ in range(4)]
    turned_at = None
    for line in out:
        t, what, *rest = line.split()
        if turned_at is not None and t != turned_at:
            break
        if what == 'clear':
            grid = [[32] * 20 for _ in range(4)]
        elif what == 'put':
            column, row, code = map(int, rest)
            grid[row][column] = code
            if (column, row) == (18, 1):
                turned_at = t
    return grid


def deal_cells(rows):
    """The cards of both sides and the centre piles."""
    return [rows[r][c] for r in (0, 1) for c in range(10, 19)] + [rows[r][c] for r in (2, 3) for c in range(15, 19)]


def piles_down(rows):
    return rows[1][15] != 32 and rows[1][18] != 32 and rows[3][11] == 32


def settled(rows):
    """Every open slot of both sides shows a card: no move is half drawn (early in a deal)."""
    return all(rows[1][c] != 32 for c in range(10, 14)) and all(rows[3][c] != 32 for c in range(15, 19))


def fitting_slot(rows, order=range(4), rank_cell=(3, 15)):
    """The first of the player's slots (in `order`) whose card fits a centre pile, or None;
    rank_cell=(1, 10) asks the same of the computer's slots."""
    piles = [RANKS.find(chr(rows[1][c])) + 1 for c in (15, 18)]
    for s in order:
        r = RANKS.find(chr(rows[rank_cell[0]][rank_cell[1] + s])) + 1
        if r and any(p and abs(r - p) in (1, 12) for p in piles):
            return s
    return None


def set_minimized(browser, page, minimized):
    target = browser.send('Target.getTargetInfo', session=page.session)['targetInfo']['targetId']
    window = browser.send('Browser.getWindowForTarget', {'targetId': target})['windowId']
    browser.send('Browser.setWindowBounds', {'windowId': window,
                                             'bounds': {'windowState': 'minimized' if minimized else 'normal'}})


def run(check, browser, url, server, replay, game_dir, seed):
    page = browser.new_phone()
    page.navigate(url + '?sound=0&deal=%d' % seed)
    page.wait_for("document.getElementById('start').textContent.startsWith('Press') && 1", 20,
                  'the phone page asks for a tap')
    check_layout(check, page)
    page.evaluate("""(() => { window.tqShortSleeps = 0; const later = window.setTimeout;
                     window.setTimeout = function(f, ms) { if (ms === 5) ++window.tqShortSleeps;
                                                           return later.apply(window, arguments); }; })()""")

    # A tap on the start overlay starts; the title's text is in the accessibility tree.
    page.tap(*page.centre('#start'), hold=0.04)
    if not check.wait_rows(page, title_shown, 20, 'the phone page\'s title'):
        return
    try:
        page.wait_for("document.getElementById('lcdtext').textContent.indexOf('Speed') >= 0", 5)
    except TimeoutError:
        pass
    nodes = page.send('Accessibility.getFullAXTree')['nodes']
    names = [str(n.get('name', {}).get('value', '')) for n in nodes if not n.get('ignored')]
    if not any(re.search(r'\S\s*Speed\s*\S', n) for n in names):
        check.fail('the accessibility tree does not hold the title\'s text')

    # A 40 ms tap on button 1 ends the title.
    page.tap(*page.centre('#buttons button'), hold=0.04)
    if not check.wait_rows(page, level_one_or_its_deal, 10, 'LEVEL 1 after a 40 ms tap on button 1'):
        return

    # ?deal=N: the replay tool's first deal.
    if not check.wait_rows(page, lambda rows: deal_shown(rows) and piles_down(rows), 20, 'the first deal'):
        return
    rows = check.rows(page)
    want = replay_first_deal(replay, game_dir, seed)
    if deal_cells(rows) != deal_cells(want):
        check.fail(f'?deal={seed}: the first deal {deal_cells(rows)}, replay --seed {seed} {deal_cells(want)}')

    # 40 ms taps on fitting cards, while the computer waits out its first two
    # periods (9 s at level 1) so that only the player changes the piles.
    tapped = played = 0
    buttons = page.evaluate("Array.from(document.querySelectorAll('#buttons button')).map(b => {"
                            " const r = b.getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })")
    # The game ignores a key at its first poll of a run's first deal (until a
    # poll has found no key held), so the taps wait until the play loop has
    # polled once: its 5 ms sleeps are the only ones of that length.
    polls = page.evaluate('window.tqShortSleeps')
    page.wait_for('window.tqShortSleeps >= %d' % (polls + 2), 10, 'the play loop\'s polls')
    attempts = 0
    while tapped < 4 and attempts < 8:
        attempts += 1
        slot = fitting_slot(rows)
        if slot is None:
            break
        # Only the player's own move changes the player's slot.
        mine = lambda r: (r[2][15 + slot], r[3][15 + slot])  # noqa: E731
        before, theirs = mine(rows), deal_cells(rows)[:18]
        page.tap(*buttons[slot], hold=0.04)
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline and mine(rows) == before:
            rows = check.rows(page)
        if mine(rows) != before:
            tapped += 1
            played += 1
            # The slot goes blank, the beep sounds, then the next card shows.
            check.wait_rows(page, settled, 5, 'the next card in slot %d' % (slot + 1))
            rows = check.rows(page)
        elif deal_cells(rows)[:18] == theirs:
            tapped += 1
            print(f'phone: a tap on button {slot + 1} did not play; the LCD read {rows}', flush=True)
        # else the computer played meanwhile (a slow machine) and the card may
        # no longer fit: that tap does not count, the next one is chosen anew.
    print(f'phone: {played} of {tapped} taps of 40 ms on fitting cards played', flush=True)
    if tapped < 2 or played != tapped:
        check.fail(f'40 ms taps on fitting cards: {played} of {tapped} played')

    # Hidden for 10 s, a few seconds into the computer's first two periods
    # (9 s): the screen stands still, where unpaused the computer would have
    # played (even with the hidden page's timers at 1 Hz); shown again, the
    # game goes on.
    rows = check.rows(page)
    if fitting_slot(rows, rank_cell=(1, 10)) is None:
        check.fail(f'deal {seed}: the computer has no card to play when the page is hidden; pick another deal')
    set_minimized(browser, page, True)
    page.wait_for("document.visibilityState === 'hidden'", 5, 'the page hidden')
    hidden_at = time.monotonic()
    time.sleep(10)
    still = check.rows(page) == rows
    set_minimized(browser, page, False)
    page.wait_for("document.visibilityState === 'visible'", 5, 'the page shown')
    if not still:
        check.fail('the screen changed while the page was hidden for 10 s')
    if check.wait_rows(page, lambda r: r != rows, 15, 'the game going on after the page is shown'):
        print(f'phone: hidden 10 s, the screen moved on {time.monotonic() - hidden_at - 10:.1f} s after showing',
              flush=True)

    # Installable: the manifest parses and Chromium names no error; the worker holds a copy.
    page.evaluate('navigator.serviceWorker.ready.then(() => 1)', await_promise=True)
    manifest = page.send('Page.getAppManifest')
    if manifest.get('errors') or not manifest.get('data'):
        check.fail(f'the manifest: {manifest.get("errors")}')
    else:
        data = json.loads(manifest['data'])
        sizes = {i.get('sizes') + ':' + i.get('purpose', 'any') for i in data.get('icons', [])}
        if data.get('display') != 'standalone' or not {'192x192:any', '512x512:any', '512x512:maskable'} <= sizes:
            check.fail(f'the manifest lacks what an app needs: {data}')
    errors = page.send('Page.getInstallabilityErrors')['installabilityErrors']
    if errors:
        check.fail(f'installability errors: {errors}')
    else:
        print('phone: installable (no installability errors)', flush=True)

    # Offline: with the server stopped, a reload shows the title.
    server.terminate()
    server.wait()
    page.evaluate('window.tqOld = 1')
    page.send('Page.reload', {'ignoreCache': False})
    try:
        page.wait_for("!window.tqOld && document.getElementById('start') &&"
                      " document.getElementById('start').textContent.startsWith('Press') && 1", 20)
    except TimeoutError:
        return check.fail('with the server stopped, a reload does not show the page: ' +
                          repr(page.evaluate('document.body && document.body.innerText.slice(0, 80)')))
    page.tap(*page.centre('#start'))
    check.wait_rows(page, title_shown, 20, 'the title offline')
