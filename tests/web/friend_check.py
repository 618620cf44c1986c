#!/usr/bin/env python3
"""The game against a friend on the page, in headless Chromium against the real
room server (started here on a port the system picks, serving the page).

Two emulated phones (390 x 844, touch), each in a browser context of its own:
one taps "Play a friend" and shows the room's link and its QR code; the QR
code read back by zbarimg is the link, and the other phone opens what it
read (a first visit: the rules are open, and their Play button starts and
joins). Both show the same deal, each from its own side. They play it by
40 ms taps on the card buttons to its result, which both show, each from its
side. Midway one page is hidden for 10 s: the other shows the away mark and
its field stands still; shown again, the return's 3-2-1 and then play go on.
That page reaches the server through a proxy of the check's: its connection
cut while the proxy refuses new ones, it tries again after longer and longer
waits, and at once when it is shown again after a while hidden; it takes its
seat back and the deal goes on, its LCD never saying the connection is lost.
Then the desktop games' link (tools/friend_client, a bot's keys) joins a room
a page makes, and the two play a deal to its result. Then the SDL game
itself (under an Xvfb of its own, read from screenshots) joins another page's
room with --friend and the room's link: both show the same deal, each from its
side; a real key on the desktop (xdotool) and a tap on the page each play a
card that shows on both screens; the window closed as a window manager closes
it (x11_wm_helper close), the game exits with 0 and the page shows the friend
away. Last, with the server
stopped, a room's link still opens the page from the service worker, and a
tap says that a friend game needs the network.

Screens are read from the canvas with read_lcd; the link's workers (one per
connection) are watched from the page, for the times of its frames and tries.

Usage: friend_check.py PAGE_DIR SERVER READ_LCD FRIEND_CLIENT SDL_GAME X11_WM_HELPER
"""
import json
import os
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [here, os.path.join(here, '..', 'server'), os.path.join(here, '..', 'friend')]
import cdp  # noqa: E402
import loopback_check  # noqa: E402
from browser_check import Check  # noqa: E402
from loopback_check import DRAW, FRIEND_WINS, YOU_WIN, Game  # noqa: E402
import sdl_desktop  # noqa: E402
from phone_check import fitting_slot, pile_for, rank, set_minimized  # noqa: E402
from screens import title_shown  # noqa: E402
from tcp_proxy import Proxy  # noqa: E402
from ws_client import Server  # noqa: E402

YOU, OTHER, DRAW = [177, 197, 192, 32, 201], [177, 178, 195, 32, 201], [203, 183, 220, 185]
RANKS = 'A23456789TJQK'
DEAL_TIMEOUT = 180  # s for a deal played to its end on a loaded machine; each wait ends on its screen


def text(rows, r, c0, c1):
    return ''.join(chr(x) if 32 <= x < 127 else '?' for x in rows[r][c0:c1])


def contains(row, seq):
    return any(row[i:i + len(seq)] == seq for i in range(len(row) - len(seq) + 1))


def result_of(rows):
    """'you', 'other' or 'draw' while a deal's result shows, else None."""
    for row in rows:
        if contains(row, YOU):
            return 'you'
        if contains(row, OTHER):
            return 'other'
        if contains(row, DRAW):
            return 'draw'
    return None


def away_shown(rows):
    return text(rows, 0, 0, 5) == 'AWAY '


def in_play(rows):
    """The field with a pile turned up (a deck used up closes its pile) and a card of one's own."""
    return any(rows[3][c] != 32 for c in range(15, 19)) and (rows[1][15] != 32 or rows[1][18] != 32)


def ranks(rows, row, c0):
    return [chr(rows[row][c]) for c in range(c0, c0 + 4)]


class Phone:
    """One page of the check, its canvas read back, its buttons tapped, its WebSocket watched."""

    def __init__(self, check, browser, name):
        self.check, self.name = check, name
        self.page = browser.new_phone(own_context=True)
        self.page.send('Page.enable')
        self.page.send('Page.addScriptToEvaluateOnNewDocument', {'source': WATCH_LINK})

    def rows(self):
        return self.check.rows(self.page)

    def wait_rows(self, test, timeout, what):
        canvas = self.check.wait_rows(self.page, test, timeout, f'{self.name}: {what}')
        return self.check.rows_of(canvas) if canvas else None

    def buttons(self):
        return self.page.evaluate("Array.from(document.querySelectorAll('#cards button')).map(b => {"
                                  " const r = b.getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })")

    def tap_card(self, slot):
        self.page.tap(*self.buttons()[slot], hold=0.04)


# Installed before the page's scripts: each connection's worker made, the
# frames it is given to send and the frames it hands over, with their times
# (ms since the epoch, for comparing pages).
WATCH_LINK = """
window.tqLinkLog = [];
const Thread = window.Worker, when = () => performance.timeOrigin + performance.now();
document.addEventListener('visibilitychange', () => window.tqLinkLog.push([document.visibilityState, when()]));
window.Worker = function(url) {
  const w = new Thread(url);
  window.tqLinkLog.push(['new', when()]);
  w.addEventListener('message', e => {
    const m = e.data || {};
    window.tqLinkLog.push(typeof m.data === 'string' ? ['got', when(), m.data] : m.open ? ['open', when()]
                          : ['closed', when(), m.closed]);
  });
  const post = w.postMessage;
  w.postMessage = function(m) {
    if (typeof m === 'string') window.tqLinkLog.push(['sent', when(), m]);
    return post.apply(w, arguments);
  };
  return w;
};
window.Worker.prototype = Thread.prototype;
"""


def link_log(phone, kind, test=lambda frame: True, after=0.0):
    """The times (ms) of the page's link events of that kind after `after`, whose frame passes `test`."""
    times = []
    for entry in phone.page.evaluate('window.tqLinkLog'):
        if entry[0] != kind or entry[1] < after:
            continue
        if kind in ('got', 'sent'):
            try:
                if not test(json.loads(entry[2])):
                    continue
            except ValueError:
                continue
        times.append(entry[1])
    return times


def read_qr(check, phone):
    """The text of the room's QR code on the page, read back by zbarimg."""
    w, h, rgba = phone.page.canvas('#qr')
    path = os.path.join(check.work, 'qr.pgm')
    with open(path, 'wb') as f:
        f.write(b'P5\n%d %d\n255\n' % (w, h) + bytes(rgba[0::4]))
    read = subprocess.run(['zbarimg', '--quiet', '--raw', '-Sbinary', path], capture_output=True)
    return read.stdout.decode(errors='replace').strip()


def play_step(phone, state):
    """One tap of a fitting card, if the phone has one; the rows it read."""
    rows = phone.rows()
    if in_play(rows) and not away_shown(rows):
        slot = fitting_slot(rows)
        if slot is not None and (state.get('last') != (slot, rows[3][15 + slot]) or
                                 time.monotonic() - state.get('at', 0) > 1.5):
            phone.tap_card(slot)
            state['last'], state['at'] = (slot, rows[3][15 + slot]), time.monotonic()
            state['taps'] = state.get('taps', 0) + 1
    return rows


def hidden_for_ten_seconds(check, browser, a, b):
    """b hidden for 10 s in play: a shows the away mark and its field stands still; b shown, play goes on."""
    set_minimized(browser, b.page, True)
    b.page.wait_for("document.visibilityState === 'hidden'", 5, 'the page hidden')
    hidden_at = time.monotonic()
    rows = a.wait_rows(away_shown, 10, 'the away mark while the friend is hidden')
    if rows is None:
        set_minimized(browser, b.page, False)
        return
    field = [r[10:19] for r in rows]
    time.sleep(max(0.0, 10 - (time.monotonic() - hidden_at)))
    later = a.rows()
    if [r[10:19] for r in later] != field:
        check.fail(f'the field changed while the friend was away: {field} then {[r[10:19] for r in later]}')
    if not away_shown(later):
        check.fail(f'the away mark went while the friend was still hidden: {later[0]}')
    print(f'friend: hidden 10 s, the other page shows {text(later, 0, 0, 8).strip()!r}', flush=True)
    set_minimized(browser, b.page, False)
    b.page.wait_for("document.visibilityState === 'visible'", 5, 'the page shown')
    # The times of the return, from the pages' links: b's away:false sent, a
    # told of the friend back (the 3 of the return's 3-2-1), a's first state in play after it.
    back = play = shown = None
    deadline = time.monotonic() + 15
    while time.monotonic() < deadline and play is None:
        sent = link_log(b, 'sent', lambda f: f.get('t') == 'away' and f.get('on') is False)
        shown = sent[-1] if sent else None
        if shown is not None:
            back = (link_log(a, 'got', lambda f: f.get('t') == 'state' and f.get('ev') == 'back', shown) or [None])[0]
        if back is not None:
            play = (link_log(a, 'got', lambda f: f.get('t') == 'state' and f.get('phase') == 'play', back) or [None])[0]
        time.sleep(0.05)
    if play is None:
        return check.fail('shown again, the deal did not go on within 15 s')
    print(f'friend: shown again, the 3-2-1 of the return began {back - shown:.0f} ms after and play went on '
          f'{play - shown:.0f} ms after the page showed (its 3-2-1 is 1860 ms)', flush=True)
    if back - shown > 2000:
        check.fail(f'the return began {(back - shown) / 1000:.1f} s after the page showed')
    if a.wait_rows(lambda r: not away_shown(r), 10, 'the away mark gone after the return') is None:
        return


def reconnecting(check, browser, b, proxy):
    """b's connection cut while its proxy refuses new ones: it tries again after
    longer and longer waits; hidden a while and shown, it tries at once, takes
    its seat back, and its LCD never says the connection is lost."""
    cut_at = b.page.evaluate('performance.timeOrigin + performance.now()')
    proxy.refusing = True
    proxy.cut()
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline and len(link_log(b, 'new', after=cut_at)) < 4:
        time.sleep(0.05)
    tries = link_log(b, 'new', after=cut_at)
    gaps = [round(t - s) for s, t in zip(tries, tries[1:])]
    print(f'friend: the connection cut, tries refused {len(tries)} times, {gaps} ms apart', flush=True)
    # Waits of 0.5, 1 and 2 s, each 0.75 to 1.25 times that; a loaded machine may hold a timer back a while.
    if len(tries) < 4 or min(gaps) < 150 or gaps[-1] < 1.5 * gaps[0]:
        check.fail(f'the tries again after a cut: {len(tries)}, {gaps} ms apart (longer and longer waits expected)')
    set_minimized(browser, b.page, True)
    b.page.wait_for("document.visibilityState === 'hidden'", 5, 'the page hidden')
    time.sleep(1)
    proxy.refusing = False
    set_minimized(browser, b.page, False)
    b.page.wait_for("document.visibilityState === 'visible'", 5, 'the page shown')
    shown = link_log(b, 'visible')[-1]
    last = link_log(b, 'new', after=cut_at)
    try:
        b.page.wait_for("window.tqLinkLog.some(e => e[0] === 'got' && e[1] >= %r && e[2].indexOf('\"room\"') >= 0)"
                        % shown, 10, 'the seat taken back')
    except TimeoutError:
        return check.fail(f'shown again, the page did not take its seat back; its tries: {last}')
    again = [t for t in link_log(b, 'new', after=cut_at) if t >= shown][:1]
    if not again or again[0] - shown > 1000:
        check.fail(f'shown again, the page tried {again[0] - shown if again else None} ms later, not at once')
    else:
        print(f'friend: shown again, the page tried at once ({again[0] - shown:.0f} ms) and took its seat back',
              flush=True)
    rows = b.rows()
    if text(rows, 1, 1, 16) == 'CONNECTION LOST':
        check.fail('the page said the connection is lost while it took its seat back')


def play_deal(check, phones, hide=None):
    """Both phones tap fitting cards until a result shows on both; the results, each as its page shows it."""
    states = [{} for _ in phones]
    results = [None] * len(phones)
    deadline = time.monotonic() + DEAL_TIMEOUT
    hidden = False
    while time.monotonic() < deadline and None in results:
        for i, phone in enumerate(phones):
            if results[i] is None:
                rows = play_step(phone, states[i])
                results[i] = result_of(rows)
        # Midway: once both have tapped a few times, and no result shows yet.
        if hide and not hidden and all(s.get('taps', 0) >= 3 for s in states) and results == [None] * len(phones):
            hidden = True
            hide()
    if None in results:
        check.fail(f'no result within {DEAL_TIMEOUT} s: the LCDs read {[p.rows() for p in phones]}')
    print(f'friend: a deal to its result by {[s.get("taps", 0) for s in states]} taps of 40 ms: {results}', flush=True)
    return results


def open_room(check, phone, url):
    """The phone taps Play a friend; the room's link from its page."""
    phone.page.navigate(url + '?sound=0&rules=0')
    phone.page.wait_for("document.getElementById('start').textContent.startsWith('Press') && 1", 30,
                        'the page asks for a tap')
    phone.page.tap(*phone.page.centre('#friend'), hold=0.04)
    link = phone.page.wait_for("(() => { const a = document.getElementById('room-link');"
                               " return a.offsetParent && a.href.indexOf('?room=') > 0 && a.href; })()", 20,
                               'the room\'s link shown')
    if phone.wait_rows(lambda r: text(r, 1, 2, 7) == 'ROOM ', 10, 'the room\'s code on the LCD') is None:
        return link, None
    code = link.split('?room=')[1]
    rows = phone.rows()
    if text(rows, 1, 7, 18) != code:
        check.fail(f'the LCD shows the room {text(rows, 1, 7, 18)!r}, the link {code}')
    if phone.page.evaluate("new URLSearchParams(location.search).get('room')") != code:
        check.fail(f'the address bar holds {phone.page.evaluate("location.href")}, not the room\'s code {code}')
    return link, code


def two_phones(check, browser, server):
    url = server.url
    a, b = Phone(check, browser, 'A'), Phone(check, browser, 'B')
    proxy = Proxy(server.port)
    link, code = open_room(check, a, url)
    if code is None:
        return None
    # The QR code: its text is the link, which the other phone opens.
    a.page.wait_for("document.getElementById('qr').width > 100", 10, 'the QR code drawn')
    scanned = read_qr(check, a)
    if scanned != link:
        return check.fail(f'the QR code reads {scanned!r}, the link is {link}')
    print(f'friend: the QR code reads back as the link {link}', flush=True)
    share = a.page.evaluate("(() => { const s = document.getElementById('share'); return !s.disabled && s.textContent; })()")
    if share != 'Share the link':
        check.fail(f'the share button reads {share!r} while the room waits')

    # b reaches the server through the proxy: the same page, another port.
    b.page.navigate(scanned.replace(url, proxy.url))
    b.page.wait_for("document.getElementById('start').textContent.indexOf('join') >= 0 && 1", 30,
                    'the friend\'s page asks for a tap to join')
    b.page.wait_for("!document.getElementById('rules').classList.contains('hidden') && 1", 10,
                    'the rules open at the friend\'s first visit')
    b.page.tap(*b.page.centre('#rules .play'), hold=0.04)

    rows_a = a.wait_rows(in_play, 30, 'the deal')
    rows_b = b.wait_rows(in_play, 30, 'the deal')
    if rows_a is None or rows_b is None:
        return None
    if a.page.evaluate("!document.getElementById('room').classList.contains('hidden')"):
        check.fail('the room\'s link still shows with the friend there')
    # Each from its own side: a's cards are b's friend's, a's left pile b's right.
    rows_a, rows_b = a.rows(), b.rows()
    if ranks(rows_a, 3, 15) != ranks(rows_b, 1, 10) or ranks(rows_b, 3, 15) != ranks(rows_a, 1, 10):
        check.fail(f'the sides do not mirror: A {rows_a}, B {rows_b}')
    if (chr(rows_a[1][15]), chr(rows_a[1][18])) != (chr(rows_b[1][18]), chr(rows_b[1][15])):
        check.fail(f'the piles do not mirror: A {rows_a[1][15:19]}, B {rows_b[1][15:19]}')
    said = b.page.evaluate("document.getElementById('lcdtext').textContent")
    if "Your friend's cards" not in said:
        check.fail(f'the display in words does not name the friend\'s cards: {said!r}')

    def midway():
        hidden_for_ten_seconds(check, browser, a, b)
        reconnecting(check, browser, b, proxy)
    results = play_deal(check, [a, b], hide=midway)
    mirrored = {'you': 'other', 'other': 'you', 'draw': 'draw'}
    if None not in results and results[1] != mirrored[results[0]]:
        check.fail(f'the results do not agree: A shows {results[0]}, B {results[1]}')
    reload_takes_the_seat(check, b)
    return b, scanned.replace(url, proxy.url)


def reload_takes_the_seat(check, b):
    """b reloaded mid-match: the token kept in sessionStorage takes its seat back."""
    kept = b.page.evaluate("sessionStorage.getItem('tq316-friend')")
    if not kept or 'room=' not in b.page.evaluate('location.search'):
        return check.fail(f'mid-match the page keeps {kept!r} and its address is {b.page.evaluate("location.href")}')
    kept = json.loads(kept)
    b.page.evaluate('TQ316.inGame = false')  # (the page asks before a reload mid-game; the player said yes)
    b.page.evaluate('window.tqOld = 1')
    b.page.send('Page.reload', {'ignoreCache': False})
    b.page.wait_for("!window.tqOld && document.getElementById('start') &&"
                    " document.getElementById('start').textContent.indexOf('join') >= 0 && 1", 30,
                    'the page again after a reload')
    b.page.tap(*b.page.centre('#start'), hold=0.04)
    try:
        room = b.page.wait_for("(window.tqLinkLog.find(e => e[0] === 'got' && e[2].indexOf('\"room\"') >= 0)"
                               " || [0, 0, ''])[2]", 20, 'the seat after the reload')
    except TimeoutError:
        return check.fail('reloaded, the page took no seat')
    room = json.loads(room)
    if (room['code'], room['seat'], room['token']) != (kept['code'], 1, kept['token']):
        check.fail(f'reloaded, the page took {room}, not its seat of {kept}')
    else:
        print(f'friend: reloaded mid-match, the page took its seat back with the token it kept', flush=True)


def outcome(rows):
    """'you', 'other' or 'draw' on the rows of the desktop game's LCD, else None."""
    shown = '|'.join(rows)
    return 'you' if YOU_WIN in shown else 'other' if FRIEND_WINS in shown else 'draw' if DRAW in shown else None


def desktop_against_page(check, browser, url, friend_client):
    """The desktop games' link (friend_client's bot) joins a room a page makes; a deal to its result."""
    page = Phone(check, browser, 'C')
    _, code = open_room(check, page, url)
    if code is None:
        return
    loopback_check.CLIENT = friend_client
    desktop = Game(url, '--code', code, '--reaction', '300', '--jitter', '300', seated=False)
    try:
        results = play_deal(check, [page])
        try:
            mine = outcome(desktop.lcd('result', where=lambda rows: outcome(rows), timeout=20))
        except AssertionError as e:
            return check.fail(f'the desktop game shows no result: {e}')
        mirrored = {'you': 'other', 'other': 'you', 'draw': 'draw'}
        if results[0] is not None and mine != mirrored[results[0]]:
            check.fail(f'the results do not agree: the page shows {results[0]}, the desktop {mine}')
        else:
            print(f'friend: the desktop game and the page agree on the deal\'s result ({mine} on the desktop)',
                  flush=True)
    finally:
        desktop.kill()


# The cells of the field between moves: the friend's cards, both piles and one's own cards.
FIELD_CELLS = ({(r, c) for r in (0, 1) for c in (10, 11, 12, 13, 15, 18)} |
               {(r, c) for r in (2, 3) for c in range(15, 19)})


def field_only(rows):
    """Nothing but the field, with a pile open: no countdown, no away mark, no result."""
    return (all(rows[r][c] == 32 for r in range(4) for c in range(20) if (r, c) not in FIELD_CELLS) and
            (rows[1][15] != 32 or rows[1][18] != 32))


def sides_mirror(own, friend):
    """`own`'s four cards are `friend`'s friend's cards and the other way round; the piles swapped."""
    return (ranks(own, 3, 15) == ranks(friend, 1, 10) and ranks(friend, 3, 15) == ranks(own, 1, 10) and
            (own[1][15], own[1][18]) == (friend[1][18], friend[1][15]))


def fits(rows, slot):
    """The card in one's own `slot` fits a centre pile."""
    r = rank(rows, 3, 15 + slot)
    return r != 0 and pile_for(r, [rank(rows, 1, 15), rank(rows, 1, 18)]) is not None


def still_fits_after(rows, slot):
    """Once one's own card in `slot` lies on its pile, another card on the field fits (the card that comes
    into the slot is not known yet)."""
    piles = [rank(rows, 1, 15), rank(rows, 1, 18)]
    r = rank(rows, 3, 15 + slot)
    piles[pile_for(r, piles)] = r
    others = [rank(rows, 3, 15 + s) for s in range(4) if s != slot] + [rank(rows, 1, 10 + s) for s in range(4)]
    return any(x and pile_for(x, piles) is not None for x in others)


def card_leaves(screens, mover, slot, press, what):
    """`press` plays `mover`'s card in `slot`, which fits: another takes its place (or the slot empties)."""
    rows = screens(mover)
    own = (rows[2][15 + slot], rows[3][15 + slot])
    press(slot)
    return screens.wait(mover, lambda x: (x[2][15 + slot], x[3][15 + slot]) != own,
                        f'{what}: its card {chr(rows[3][15 + slot])} played') is not None


def card_lands(screens, mover, slot, press, watcher, what):
    """`press` plays `mover`'s card in `slot` (one that fits, on the rows last read): the pile the rules choose
    shows the card on both screens (one's left pile is the friend's right), and the slot's next card takes its
    place on both, on the watcher's screen among the friend's cards in columns 11-14."""
    rows, seen = screens(mover), screens(watcher)
    r = rows[3][15 + slot]
    pile = 15 if pile_for(rank(rows, 3, 15 + slot), [rank(rows, 1, 15), rank(rows, 1, 18)]) == 0 else 18
    own, theirs = (rows[2][15 + slot], rows[3][15 + slot]), (seen[0][10 + slot], seen[1][10 + slot])
    press(slot)
    if screens.wait(mover, lambda x: field_only(x) and x[1][pile] == r and (x[2][15 + slot], x[3][15 + slot]) != own,
                    f'{what}: its card {chr(r)} on its pile in column {pile + 1}') is None:
        return False
    if screens.wait(watcher, lambda x: field_only(x) and x[1][33 - pile] == r and (x[0][10 + slot], x[1][10 + slot])
                    != theirs, f'{what}: the friend\'s card {chr(r)} on the pile in column {34 - pile}') is None:
        return False
    print(f'friend: {what} played its card {chr(r)} onto its pile in column {pile + 1}; the {watcher} shows it '
          f'on its pile in column {34 - pile}', flush=True)
    return True


def shown(rows):
    """The rows as read_lcd prints them, for the messages: {N} for a character outside ASCII."""
    return '|'.join(''.join(chr(c) if 32 <= c < 127 else f'{{{c}}}' for c in row) for row in rows) if rows else rows


class TwoScreens:
    """The last rows read of the page and of the desktop game, read again on request, waited on with a deadline."""

    def __init__(self, check, page, desktop):
        self.check, self.screens, self.last = check, {'page': page, 'desktop': desktop}, {}

    def __call__(self, which):
        return self.last[which]

    def read(self, which):
        rows = self.screens[which].rows()
        if rows is not None:
            self.last[which] = rows
        return rows

    def wait(self, which, test, what, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            rows = self.read(which)
            if rows is not None and test(rows):
                return rows
            time.sleep(0.05)
        self.check.fail(f'{what}: not shown within {timeout} s on the {which}; it read {shown(self.last.get(which))}')
        return None

    def both_settled(self, timeout=20):
        """Both screens show nothing but the field, the same deal each from its side."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            page, desktop = self.read('page'), self.read('desktop')
            if page and desktop and field_only(page) and field_only(desktop) and sides_mirror(page, desktop):
                return True
            time.sleep(0.05)
        self.check.fail(f'the page and the desktop game do not show the same field within {timeout} s: '
                        f'the page {shown(self.last.get("page"))}, the desktop {shown(self.last.get("desktop"))}')
        return False


def sdl_game_against_page(check, browser, url, game, read_lcd, wm_helper):
    """The SDL game, under an Xvfb of its own, joins with the link of a room a page makes: the same deal each
    from its side; a real key on the desktop and a tap on the page each play a card that shows on both; the
    window closed by the window manager's request, the page shows the friend away."""
    page = Phone(check, browser, 'D')
    link, code = open_room(check, page, url)
    if code is None:
        return
    try:
        xvfb = sdl_desktop.Xvfb()
    except RuntimeError as e:
        return check.fail(f'the desktop game against a page: {e}')
    desktop = None
    try:
        try:
            desktop = sdl_desktop.SdlGame(game, read_lcd, wm_helper, xvfb, check.work, ['--friend', link])
        except RuntimeError as e:
            return check.fail(f'the desktop game with --friend {link}: {e}')
        screens = TwoScreens(check, page, desktop)
        if not screens.both_settled(40):
            return
        print('friend: the SDL game joined with the page\'s link; both show the deal, each from its side', flush=True)
        if not desktop.focus():
            return check.fail('the desktop game\'s window could not be given the focus')
        # A card of each side's own, the other watching. Checked is a card after which a card on the field still
        # fits: no 3-2-1 and turn-up follow at once, and both screens hold still until the card shows on both.
        # While no side has such a card, one that fits moves the deal on.
        press = {'desktop': lambda slot: desktop.press(str(slot + 1)), 'page': page.tap_card}
        what = {'desktop': 'a key on the desktop', 'page': 'a tap on the page'}
        other = {'desktop': 'page', 'page': 'desktop'}
        played, deadline = set(), time.monotonic() + 90
        while played != {'desktop', 'page'} and time.monotonic() < deadline:
            if not screens.both_settled():
                return
            moves = [(side, slot, still_fits_after(screens(side), slot)) for side in ('desktop', 'page')
                     for slot in range(4) if fits(screens(side), slot)]
            moves.sort(key=lambda m: (not m[2], m[0] in played))
            if not moves:
                time.sleep(0.05)
                continue
            side, slot, checked = moves[0]
            if checked:
                if not card_lands(screens, side, slot, press[side], other[side], what[side]):
                    return
                played.add(side)
            elif not card_leaves(screens, side, slot, press[side], what[side]):
                return
        if played != {'desktop', 'page'}:
            return check.fail(f'within 90 s only {sorted(played)} played a card')
        if not desktop.close_window():
            return check.fail('the close request could not be sent to the desktop game\'s window')
        rc = desktop.wait_exit(20)
        if rc != 0:
            check.fail(f'the desktop game, its window closed: exit code {rc} (None: still running after 20 s); '
                       f'it said {desktop.said()!r}')
        if page.wait_rows(away_shown, 30, 'the friend away after the desktop window closed') is not None:
            print(f'friend: the desktop window closed (exit code {rc}); the page shows {text(page.rows(), 0, 0, 8)!r}',
                  flush=True)
    finally:
        if desktop is not None:
            desktop.kill()
        xvfb.close()


def offline_link(check, phone, link, server):
    """With the server stopped, the room's link opens from the worker and says a friend game needs the network."""
    phone.page.evaluate('navigator.serviceWorker.ready.then(() => 1)', await_promise=True)
    server.terminate()
    # The game against the friend ends with the server (saying so), and the title follows.
    if phone.wait_rows(lambda r: text(r, 1, 1, 19) == 'THE SERVER STOPPED', 20, 'the server stopped') is None:
        return
    if phone.wait_rows(title_shown, 20, 'the title after the server stopped') is None:
        return
    phone.page.navigate(link)
    phone.page.wait_for("document.getElementById('start').textContent.indexOf('join') >= 0 && 1", 30,
                        'the room\'s link opened offline')
    phone.page.tap(*phone.page.centre('#start'), hold=0.04)
    try:
        said = phone.page.wait_for("(() => { const n = document.getElementById('room-note');"
                                   " return n.offsetParent && n.textContent; })()", 30, 'a word on the network')
    except TimeoutError:
        return check.fail('offline, the page says nothing of the network after the tap')
    if 'needs the network' not in said:
        check.fail(f'offline, the page says {said!r}')
    else:
        print(f'friend: offline, the room\'s link opens and says: {said}', flush=True)


def main(page_dir, server_bin, read_lcd, friend_client, sdl_game, wm_helper):
    work = tempfile.mkdtemp(prefix='tq-friend-check-')
    check = Check(read_lcd, work)
    try:
        server = Server(server_bin, '--page', page_dir, '--bind', '127.0.0.1')
    except RuntimeError as e:
        print(f'FAIL: {e}')
        return 1
    browser = cdp.Browser()
    started = time.monotonic()
    try:
        joined = two_phones(check, browser, server)
        desktop_against_page(check, browser, server.url, friend_client)
        sdl_game_against_page(check, browser, server.url, sdl_game, read_lcd, wm_helper)
        if joined:
            offline_link(check, joined[0], joined[1], server)
    finally:
        browser.close()
        if server.proc.poll() is None:
            server.terminate()
        with open(os.path.join(work, 'server.log'), 'w') as log:
            log.writelines(line + '\n' for line in server.stderr_lines)
    print(f'friend check: {time.monotonic() - started:.0f} s', flush=True)
    if check.failures:
        print(f'friend check: {len(check.failures)} failed')
        return 1
    print('PASS: the game against a friend on the page')
    return 0


if __name__ == '__main__':
    if len(sys.argv) != 7:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(*sys.argv[1:]))
