"""The page as a phone game, in headless Chromium emulating a 390 x 844 phone
(device pixel ratio 3, touch): the layout at phone sizes and in a safe area,
the rules reachable, the start tap that leaves the title, 40 ms taps on the
card buttons and on the LCD's own cards (each button showing its card), two
taps 60 ms apart, ?deal=N against the replay tool, the display in words, the
rules and a hidden page that stop the game, a reload that asks, installability
and a reload with the server gone; and a random game lost with wrong keys
(each tap of a double tap counted) up to GAME OVER, its best score kept, its
score shared with Enter and the shared link dealing that game again. Run by
browser_check.py, which owns the browser, the server and the screen reader
(Check)."""
import json
import os
import re
import subprocess
import time

from screens import deal_shown, level_one_or_its_deal, title_shown

RANKS = 'A23456789TJQK'
SUITS = {232: '\u2660', 235: '\u2663'}  # the player's, as the page's text has them
# Portrait and landscape phone viewports the layout must fit, in css px, some
# with a safe area (a notch, a home bar) to keep out of.
SIZES = [(390, 844, None), (360, 640, None), (430, 932, None), (844, 390, None), (568, 320, None),
         (390, 844, {'top': 47, 'bottom': 34, 'left': 0, 'right': 0}),
         (844, 390, {'top': 0, 'bottom': 21, 'left': 47, 'right': 47})]
MIN_CELL = 17      # css px wide at 390 x 844
MIN_BUTTON = 48    # css px
PARTS = ['device', 'start', 'cards', 'bar', 'settings']
BUTTONS = '#cards button'


def layout(page):
    """Where the page's parts lie, in css px, and the width of an LCD cell."""
    return page.evaluate("""(() => {
      const box = el => { const r = el.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; };
      const screen = document.getElementById('screen');
      return {vw: innerWidth, vh: innerHeight, scrollW: document.documentElement.scrollWidth,
              scrollH: document.documentElement.scrollHeight,
              cell: screen.getBoundingClientRect().width / screen.width * 32,
              large: getComputedStyle(document.getElementById('large-box')).display !== 'none',
              parts: Object.fromEntries(%s.map(id => [id, box(document.getElementById(id))])),
              buttons: Array.from(document.querySelectorAll('%s')).map(b => {
                const r = b.getBoundingClientRect(); return [b.dataset.code, r.left, r.width, r.height]; })};
    })()""" % (json.dumps(PARTS), BUTTONS))


def frames(page, n=2):
    page.evaluate("new Promise(r => { let n = %d; const f = () => --n ? requestAnimationFrame(f) : r(1);"
                  " requestAnimationFrame(f); })" % n, await_promise=True)


def outside(box, w, h, safe):
    left, top, right, bottom = box
    s = safe or {'top': 0, 'bottom': 0, 'left': 0, 'right': 0}
    return left < s['left'] - 0.5 or top < s['top'] - 0.5 or right > w - s['right'] + 0.5 or \
        bottom > h - s['bottom'] + 0.5


def set_viewport(page, w, h, safe):
    page.phone(w, h)
    page.send('Emulation.setSafeAreaInsetsOverride', {'insets': safe or {'top': 0, 'bottom': 0, 'left': 0, 'right': 0}})
    page.wait_for('innerWidth === %d && innerHeight === %d' % (w, h), 5, 'the viewport %d x %d' % (w, h))
    frames(page)


def check_layout(check, page):
    cells = {}
    for w, h, safe in SIZES:
        set_viewport(page, w, h, safe)
        m = layout(page)
        where = f'{w} x {h}' + (' with a safe area' if safe else '')
        if not safe:
            cells[(w, h)] = m['cell']
        if m['scrollW'] > w or m['scrollH'] > h:
            check.fail(f'{where}: the page needs scrolling ({m["scrollW"]} x {m["scrollH"]})')
        for name, box in m['parts'].items():
            if name == 'start' and box[2] <= box[0]:
                continue  # started already: the overlay is gone
            if outside(box, w, h, safe):
                check.fail(f'{where}: #{name} at {[round(v) for v in box]} is cut off or outside the safe area')
        codes = [b[0] for b in sorted(m['buttons'], key=lambda b: b[1])]
        if codes != ['Digit1', 'Digit2', 'Digit3', 'Digit4']:
            check.fail(f'{where}: the buttons left to right are {codes}')
        if m['parts']['cards'][1] < m['parts']['device'][3]:
            check.fail(f'{where}: the buttons are not under the LCD')
        small = [b for b in m['buttons'] if min(b[2], b[3]) < MIN_BUTTON]
        if small:
            check.fail(f'{where}: buttons smaller than {MIN_BUTTON} css px: {small}')
        if m['large']:
            check.fail(f'{where}: the "large window" box shows, which changes nothing on a phone')
        portrait = h > w
        if portrait and m['parts']['cards'][3] < h - (safe or {'bottom': 0})['bottom'] - 0.2 * h:
            check.fail(f'{where}: the card buttons at {m["parts"]["cards"]} are not at the bottom')
        # The rules' Play button is within reach without scrolling.
        page.tap(*page.centre('#howto'))
        page.wait_for("!document.getElementById('rules').classList.contains('hidden')", 5, 'the rules')
        play = page.evaluate("(() => { const r = document.querySelector('#rules .play').getBoundingClientRect();"
                             " return [r.left, r.top, r.right, r.bottom]; })()")
        if outside(play, w, h, safe) or play[3] <= play[1]:
            check.fail(f'{where}: the rules\' Play button at {[round(v) for v in play]} is out of reach')
        page.tap(*page.centre('#rules .x'))
        page.wait_for("document.getElementById('rules').classList.contains('hidden')", 5, 'the rules closed')
    print('phone: LCD cell %s css px' % ', '.join(f'{w}x{h} {c:.1f}' for (w, h), c in cells.items()), flush=True)
    if cells[(390, 844)] < MIN_CELL:
        check.fail(f'390 x 844: an LCD cell is {cells[(390, 844)]:.1f} css px wide, under {MIN_CELL}')
    set_viewport(page, 390, 844, None)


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


def rank(rows, row, column):
    return RANKS.find(chr(rows[row][column])) + 1 if 32 < rows[row][column] < 127 else 0


def pile_for(r, piles):
    """The pile (0 left, 1 right) a rank goes onto, as the rules choose, or None."""
    for diff in (1, 12):
        for p in (1, 0):
            if piles[p] and abs(r - piles[p]) == diff:
                return p
    return None


def fitting_slot(rows, order=range(4), rank_cell=(3, 15)):
    """The first of the player's slots (in `order`) whose card fits a centre pile, or None;
    rank_cell=(1, 10) asks the same of the computer's slots."""
    piles = [rank(rows, 1, 15), rank(rows, 1, 18)]
    for s in order:
        r = rank(rows, rank_cell[0], rank_cell[1] + s)
        if r and pile_for(r, piles) is not None:
            return s
    return None


def fitting_pair(rows):
    """Two of the player's slots (a, b): a fits a pile, and b fits once a lies on it."""
    piles = [rank(rows, 1, 15), rank(rows, 1, 18)]
    ranks = [rank(rows, 3, 15 + s) for s in range(4)]
    for a in range(4):
        p = pile_for(ranks[a], piles) if ranks[a] else None
        if p is None:
            continue
        after = list(piles)
        after[p] = ranks[a]
        for b in range(4):
            if b != a and ranks[b] and pile_for(ranks[b], after) is not None:
                return a, b
    return None


def misfit_slot(rows):
    piles = [rank(rows, 1, 15), rank(rows, 1, 18)]
    for s in range(4):
        r = rank(rows, 3, 15 + s)
        if not r or pile_for(r, piles) is None:
            return s
    return None


def lcd_cards(rows):
    """The player's four cards as the page's text shows them ('' for none)."""
    return [SUITS[rows[2][15 + s]] + chr(rows[3][15 + s]) if rows[2][15 + s] in SUITS else '' for s in range(4)]


def card_words(card):
    names = {'A': 'ace', 'T': '10', 'J': 'jack', 'Q': 'queen', 'K': 'king'}
    return names.get(card[1], card[1]) + ' of ' + {'\u2660': 'spades', '\u2663': 'clubs'}[card[0]]


def buttons_show(page):
    return page.evaluate("Array.from(document.querySelectorAll('%s')).map(b => [b.dataset.card,"
                         " b.textContent, b.getAttribute('aria-label')])" % BUTTONS)


def check_labels(check, page, rows, when):
    """Each button shows, and is named with, the card the LCD shows in its slot."""
    want = lcd_cards(rows)
    got = buttons_show(page)
    for s, (card, (data, text, label)) in enumerate(zip(want, got)):
        if data != card or text != card or (card and label != card_words(card)):
            check.fail(f'{when}: button {s + 1} shows {text!r} named {label!r}; the LCD shows {card!r}')
            return


def set_minimized(browser, page, minimized):
    target = browser.send('Target.getTargetInfo', session=page.session)['targetInfo']['targetId']
    window = browser.send('Browser.getWindowForTarget', {'targetId': target})['windowId']
    browser.send('Browser.setWindowBounds', {'windowId': window,
                                             'bounds': {'windowState': 'minimized' if minimized else 'normal'}})


def buttons_at(page):
    return page.evaluate("Array.from(document.querySelectorAll('%s')).map(b => {"
                         " const r = b.getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })"
                         % BUTTONS)


def lcd_cell_at(page, column, row):
    """The middle of an LCD cell on the page, in css px."""
    return page.evaluate("(() => { const c = document.getElementById('screen'), r = c.getBoundingClientRect(),"
                         " k = r.width / c.width; return [r.left + (123 + 32 * %d + 16) * k,"
                         " r.top + (86 + 32 * %d + 16) * k]; })()" % (column, row))


COUNT_POLLS = """(() => { window.tqShortSleeps = 0; const later = window.setTimeout;
  window.setTimeout = function(f, ms) { if (ms > 4 && ms <= 5) ++window.tqShortSleeps;
                                        return later.apply(window, arguments); }; })()"""


def wait_for_polls(page):
    """The game ignores a key at its first poll of a run's first deal (until a
    poll has found no key held): the play loop's 5 ms waits are the only ones
    of that length, so two of them mean it has polled."""
    polls = page.evaluate('window.tqShortSleeps')
    page.wait_for('window.tqShortSleeps >= %d' % (polls + 2), 10, 'the play loop\'s polls')


def open_cards(rows):
    return [rows[r][c] for r in (0, 1) for c in range(10, 14)] + [rows[r][c] for r in (2, 3) for c in range(15, 19)]


def start_and_deal(check, page, what, piles=True):
    """Taps the start overlay, ends the title with button 1 and waits for the
    first deal's open cards (and its piles)."""
    page.tap(*page.centre('#start'), hold=0.04)
    if not check.wait_rows(page, title_shown, 20, f'{what}: the title'):
        return None
    page.tap(*page.centre(BUTTONS), hold=0.04)
    dealt = lambda rows: deal_shown(rows) and all(rows[1][c] != 32 for c in range(10, 14))  # noqa: E731
    if not check.wait_rows(page, lambda rows: dealt(rows) and (piles_down(rows) or not piles), 25,
                           f'{what}: the first deal'):
        return None
    return check.rows(page)


def wait_change(check, page, rows, part, timeout=5):
    """The rows once `part(rows)` differs from before, else None."""
    before = part(rows)
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        now = check.rows(page)
        if part(now) != before:
            return now
    return None


def run(check, browser, url, server, replay, game_dir, seed):
    page = browser.new_phone()
    page.send('Page.enable')
    page.navigate(url + '?sound=0&deal=%d' % seed)
    page.wait_for("document.getElementById('start').textContent.startsWith('Press') && 1", 20,
                  'the phone page asks for a tap')
    check_layout(check, page)
    page.evaluate(COUNT_POLLS)

    # A tap on the start overlay starts, and is the page's own: the title
    # still shows 4 s later. Its text is in the accessibility tree.
    started = time.monotonic()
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
    time.sleep(max(0.0, started + 4 - time.monotonic()))
    if not title_shown(check.rows(page)):
        check.fail(f'4 s after the start tap the title has gone: {check.rows(page)}')

    # A 40 ms tap on button 1 ends the title.
    page.tap(*page.centre(BUTTONS), hold=0.04)
    if not check.wait_rows(page, level_one_or_its_deal, 10, 'LEVEL 1 after a 40 ms tap on button 1'):
        return

    # ?deal=N: the replay tool's first deal.
    if not check.wait_rows(page, lambda rows: deal_shown(rows) and piles_down(rows), 20, 'the first deal'):
        return
    rows = check.rows(page)
    want = replay_first_deal(replay, game_dir, seed)
    if deal_cells(rows) != deal_cells(want):
        check.fail(f'?deal={seed}: the first deal {deal_cells(rows)}, replay --seed {seed} {deal_cells(want)}')
    check_labels(check, page, rows, 'the first deal')
    # The display in words names your cards.
    words = 'Your cards: ' + ', '.join(card_words(c) for c in lcd_cards(rows)) + '.'
    try:
        page.wait_for("document.getElementById('lcdtext').textContent.indexOf(%s) >= 0" % json.dumps(words), 5)
    except TimeoutError:
        check.fail(f'the display in words does not name the cards ({words!r}): '
                   + repr(page.evaluate("document.getElementById('lcdtext').textContent")))
    try:
        page.wait_for("document.getElementById('said').textContent.indexOf(' of ') >= 0", 5)
    except TimeoutError:
        check.fail('the live region names no card: ' + repr(page.evaluate("document.getElementById('said').textContent")))

    # While the computer waits out its first two periods (9 s at level 1),
    # so that only the player changes the piles: two fitting cards tapped
    # 60 ms apart both play, then 40 ms taps on fitting cards (two on the
    # buttons, one on the LCD's own card) each play; after every play the
    # buttons show the LCD's cards.
    buttons = buttons_at(page)
    wait_for_polls(page)
    pair = fitting_pair(rows)
    if pair is None:
        check.fail(f'deal {seed}: no two cards fit one after the other; pick another deal')
    else:
        a, b = pair
        mine = lambda r: [(r[2][15 + s], r[3][15 + s]) for s in (a, b)]  # noqa: E731
        before = mine(rows)
        page.tap(*buttons[a], hold=0.04)
        time.sleep(0.02)
        page.tap(*buttons[b], hold=0.04)
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline and any(x == y for x, y in zip(mine(rows), before)):
            rows = check.rows(page)
        changed = [x != y for x, y in zip(mine(rows), before)]
        print(f'phone: two cards tapped 60 ms apart: {sum(changed)} of 2 played', flush=True)
        if not all(changed):
            check.fail(f'two fitting cards tapped 60 ms apart: only {sum(changed)} played; the LCD read {rows}')
        check.wait_rows(page, settled, 5, 'the next cards')
        rows = check.rows(page)
        check_labels(check, page, rows, 'after the two taps')
    tapped = played = 0
    for where in ('button', 'button', 'the LCD'):
        slot = fitting_slot(rows)
        if slot is None:
            break
        spot = buttons[slot] if where == 'button' else lcd_cell_at(page, 15 + slot, 3)
        theirs = deal_cells(rows)[:18]
        page.tap(*spot, hold=0.04)
        after = wait_change(check, page, rows, lambda r: (r[2][15 + slot], r[3][15 + slot]))
        if after is not None:
            tapped += 1
            played += 1
            # The slot goes blank, the beep sounds, then the next card shows.
            check.wait_rows(page, settled, 5, 'the next card in slot %d' % (slot + 1))
            rows = check.rows(page)
            check_labels(check, page, rows, f'after a tap on {where}')
        elif deal_cells(check.rows(page))[:18] == theirs:
            tapped += 1
            print(f'phone: a tap on {where} {slot + 1} did not play; the LCD read {rows}', flush=True)
        else:
            rows = check.rows(page)  # the computer played meanwhile (a slow machine): not counted
    print(f'phone: {played} of {tapped} taps of 40 ms on fitting cards played', flush=True)
    if tapped < 2 or played != tapped:
        check.fail(f'40 ms taps on fitting cards: {played} of {tapped} played')

    # The rules open for 10 s, and hidden for 10 s, while the computer has a
    # card to play and its period runs: the screen stands still, where running
    # on the computer would have played (even with a hidden page's timers at
    # 1 Hz); Esc closes the rules, and shown again the game goes on.
    rows = check.rows(page)
    if fitting_slot(rows, rank_cell=(1, 10)) is None:
        check.fail(f'deal {seed}: the computer has no card to play when the game stops; pick another deal')
    page.tap(*page.centre('#howto'))
    page.wait_for("document.body.dataset.paused === '1'", 5, 'the game paused behind the rules')
    time.sleep(10)
    if check.rows(page) != rows:
        check.fail('the screen changed while the rules were open for 10 s')
    page.press('Escape', 'Escape', 0x1B)
    try:
        page.wait_for("document.getElementById('rules').classList.contains('hidden') &&"
                      " document.body.dataset.paused === '0'", 5)
    except TimeoutError:
        check.fail('Esc did not close the rules, or the game did not go on')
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
        print(f'phone: rules open 10 s and hidden 10 s, the screen moved on {time.monotonic() - hidden_at - 10:.1f} s '
              'after showing', flush=True)

    # A new deal mid-game asks first, and so does the browser's own reload.
    page.tap(*page.centre('#today'))
    try:
        page.wait_for("!document.getElementById('confirm').classList.contains('hidden') &&"
                      " document.body.dataset.paused === '1'", 5)
        page.tap(*page.centre('#confirm .close'))
        page.wait_for("document.getElementById('confirm').classList.contains('hidden')", 5)
        if 'deal=%d' % seed not in page.evaluate('location.search'):
            check.fail('"Keep playing" left the page: ' + page.evaluate('location.href'))
    except TimeoutError:
        check.fail('"Today\'s deal" mid-game did not ask first')
    page.evaluate('window.tqOld = 1')
    page.send('Page.reload', {'ignoreCache': False})
    try:
        dialog = page.wait_event('Page.javascriptDialogOpening', 10)
        page.send('Page.handleJavaScriptDialog', {'accept': False})
        if dialog.get('type') != 'beforeunload' or not page.evaluate('window.tqOld === 1'):
            check.fail(f'a reload mid-game: {dialog}')
        else:
            print('phone: a reload mid-game asks first', flush=True)
    except TimeoutError:
        check.fail('a reload mid-game did not ask')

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

    random_game(check, browser, url)

    # Offline: with the server stopped, a reload (let go of the game) shows the title.
    server.terminate()
    server.wait()
    page.send('Page.reload', {'ignoreCache': False})
    try:
        page.wait_event('Page.javascriptDialogOpening', 10)
        page.send('Page.handleJavaScriptDialog', {'accept': True})
        page.wait_for("!window.tqOld && document.getElementById('start') &&"
                      " document.getElementById('start').textContent.startsWith('Press') && 1", 20)
    except TimeoutError:
        return check.fail('with the server stopped, a reload does not show the page: ' +
                          repr(page.evaluate('document.body && document.body.innerText.slice(0, 80)')))
    page.tap(*page.centre('#start'))
    check.wait_rows(page, title_shown, 20, 'the title offline')


STUBS = """(() => { window.tqBuzzes = 0; navigator.vibrate = () => { ++window.tqBuzzes; return true; };
  window.tqShared = null; navigator.share = d => { window.tqShared = d; return Promise.resolve(); };
  window.tqLocks = [];
  Object.defineProperty(navigator, 'wakeLock', {value: {request: () => {
    const lock = new EventTarget(); lock.held = true; tqLocks.push(lock);
    lock.release = () => { lock.held = false; return Promise.resolve(); }; return Promise.resolve(lock); }}});
})()"""
# The locks asked for and how many are still held.
LOCKS = "[window.tqLocks.length, window.tqLocks.filter(l => l.held).length]"


def random_game(check, browser, url):
    """A game without ?deal=, lost with wrong keys: the screen is kept awake
    during it; a double tap on a card that fits no pile counts twice (two
    buzzes, or a buzz and a play once the computer's card made it fit); at
    GAME OVER the screen may sleep again, nothing on the page has moved, the
    best score is kept, Enter on "Share my score" shares, and the shared link
    deals that game again."""
    page = browser.new_phone()
    page.navigate(url + '?sound=0')
    page.wait_for("document.getElementById('start').textContent.startsWith('Press') && 1", 20)
    page.evaluate(STUBS)
    page.evaluate(COUNT_POLLS)
    rows = start_and_deal(check, page, 'a random game')
    if rows is None:
        return
    first = open_cards(rows)
    before = layout(page)['parts']
    if page.evaluate(LOCKS) != [1, 1]:
        check.fail(f'the screen is not kept awake during the deal: locks asked, held {page.evaluate(LOCKS)}')
    buttons = buttons_at(page)
    wait_for_polls(page)
    # A countdown after the first tap (the computer's move left nobody a card
    # to play) lets the second go stale unread, as it should: then again. So
    # the taps wait while only the computer has a card to play (its move would
    # most likely leave nobody one), and a hand of fitting cards plays one.
    counted = None
    deadline = time.monotonic() + 45
    while counted is None and time.monotonic() < deadline:
        rows = check.rows(page)
        slot, fits = misfit_slot(rows), fitting_slot(rows)
        if rows[3][11] != 32 or (fits is None and fitting_slot(rows, rank_cell=(1, 10)) is not None):
            time.sleep(0.3)
            continue
        if slot is None:
            page.tap(*buttons[fits], hold=0.04)
            time.sleep(0.5)
            continue
        mine = lambda r: (r[2][15 + slot], r[3][15 + slot])  # noqa: E731
        buzzes = page.evaluate('window.tqBuzzes')
        page.tap(*buttons[slot], hold=0.04)
        time.sleep(0.02)
        page.tap(*buttons[slot], hold=0.04)
        until = time.monotonic() + 3
        counted, countdown = 0, False
        while time.monotonic() < until and not (counted >= 2 and time.monotonic() > until - 2.5):
            now = check.rows(page)
            countdown = countdown or now[3][11] != 32
            counted = page.evaluate('window.tqBuzzes') - buzzes + (mine(now) != mine(rows))
        if countdown:
            counted = None
    print(f'phone: a double tap on a card that fits no pile counted {counted} times', flush=True)
    if counted != 2:
        check.fail(f'a double tap on a card that fits no pile counted {counted} times, not twice')

    # Wrong keys until GAME OVER: each hands the computer its move; where it
    # has none, a card of the player's changes the piles.
    deadline = time.monotonic() + 90
    over = lambda r: ''.join(chr(c) for c in r[3][3:14]) == 'TOTAL SCORE'  # noqa: E731
    while time.monotonic() < deadline:
        rows = check.rows(page)
        if over(rows):
            break
        # Only while a deal is played (no countdown, no result message): a tap
        # after a deal's end would end GAME OVER.
        cards = [rows[r][c] for r in (1, 3) for c in (10, 11, 12, 13, 15, 16, 17, 18)]
        if rows[1][1] != 32 or rows[3][11] != 32 or all(c == 32 for c in cards):
            time.sleep(0.05)
            continue
        stuck = fitting_slot(rows, rank_cell=(1, 10)) is None
        slot = fitting_slot(rows) if stuck else misfit_slot(rows)
        page.tap(*buttons[slot if slot is not None else 0], hold=0.03)
    else:
        return check.fail('wrong keys for 90 s did not lose the game: ' + repr(rows))
    total = int(''.join(chr(c) for c in rows[3][15:]).strip())
    kept = page.wait_for("document.getElementById('share').disabled === false &&"
                         " JSON.parse(localStorage.getItem('tq316-scores'))", 5, 'the scores kept')
    if kept.get('best') != total:
        check.fail(f'GAME OVER with {total}: the best score kept is {kept}')
    if 'best' not in page.evaluate("document.getElementById('caption').textContent"):
        check.fail('GAME OVER shows no best score: ' + page.evaluate("document.getElementById('caption').textContent"))
    if page.evaluate(LOCKS)[1] != 0:
        check.fail(f'the screen is still kept awake at GAME OVER: locks asked, held {page.evaluate(LOCKS)}')
    moved = {k: (before[k], v) for k, v in layout(page)['parts'].items() if k != 'start' and v != before[k]}
    if moved:
        check.fail(f'at GAME OVER the page moved: {moved}')
    # Enter on the focused "Share my score" shares, and does not end GAME OVER.
    page.evaluate("document.getElementById('share').focus()")
    page.press('Enter', 'Enter', 0x0D)
    shared = page.wait_for('window.tqShared', 5, 'the score shared')
    time.sleep(0.3)
    if not over(check.rows(page)):
        check.fail('Enter on "Share my score" ended GAME OVER')
    link = re.search(r'[?&]deal=(\d+)$', shared.get('url', ''))
    print(f'phone: GAME OVER, total {total}, shared {shared}', flush=True)
    if not link or str(total) not in shared.get('text', ''):
        return check.fail(f'the shared score: {shared}')
    # A seed taken from the page's own time would lie between 0 and now; a
    # start drawn at random lies there once in some 70 000 visits a minute long.
    if int(link.group(1)) <= page.evaluate('performance.now()'):
        check.fail(f'the random deal {link.group(1)} is the page\'s own time')
    # The shared link deals the same first deal.
    page.navigate(shared['url'] + '&sound=0')
    page.wait_for("document.getElementById('start').textContent.startsWith('Press') && 1", 20)
    again = start_and_deal(check, page, 'the shared deal', piles=False)
    if again is not None and open_cards(again) != first:
        check.fail(f'the shared link {shared["url"]} deals {open_cards(again)}, the game played {first}')
