"""Scripted players for the room server's checks: a seat that presses a card
that fits as soon as it may, at a pace under the message rate."""
import json
import threading
import time

from ws_client import Client

STATE_MEMBERS = {'t', 'ver', 'phase', 'deal', 'you', 'opp', 'piles', 'decks', 'count', 'friend', 'grace',
                 'lock', 'winner', 'score', 'totals', 'again', 'ev', 'by', 'slot', 'pile', 'seq'}


def fits(card, pile):
    """Rank next to the pile's (ace and king neighbours); a closed pile takes nothing."""
    if card == 0 or pile == 0:
        return False
    return abs(card // 2 - pile // 2) in (1, 12)


class Bot:
    """One seat. run() plays until the match is over (or stop is set), keeping
    every state it received; it asks for `again` when told to."""

    def __init__(self, port, path, token=None, pace=0.06, tls=None):
        self.client = Client(port, path, tls=tls)
        hello = {'t': 'hello', 'v': 1}
        if token:
            hello['token'] = token
        self.client.send(hello)
        self.room = self.client.recv_type('room')
        self.taken = len(self.client.texts)
        self.states = []
        self.refused = []
        self.pace = pace
        self.seq = 0
        self.pending = None
        self.last_sent = 0.0
        self.stop = threading.Event()
        self.error = None
        self.ended = None  # how the connection ended: a close code, or 'eof'
        self.ended_at = None  # and when (time.monotonic())

    def act(self, state):
        """Press a fitting card when allowed: in play, unlocked, nothing pending."""
        if self.pending is not None and time.monotonic() - self.last_sent > 2:
            self.pending = None  # its answer went with a lost connection
        if state['phase'] != 'play' or state['lock'] or self.pending is not None:
            return
        if time.monotonic() - self.last_sent < self.pace:
            return
        for slot, card in enumerate(state['you']):
            if any(fits(card, pile[0]) for pile in state['piles']):
                self.seq += 1
                self.pending = self.seq
                self.last_sent = time.monotonic()
                self.client.send({'t': 'play', 'slot': slot, 'seq': self.seq, 'ver': state['ver']})
                return

    def step(self, timeout=0.02):
        """Reads one message (or times out), takes in every text frame the
        client received since (the test may have read some itself), and acts
        on the last state."""
        try:
            message = self.client.recv(timeout)
        except TimeoutError:
            message = None
        if message is not None and message.kind in ('close', 'eof'):
            self.ended = message.code if message.kind == 'close' else 'eof'
            self.ended_at = time.monotonic()
            return False
        for text in self.client.texts[self.taken:]:
            frame = json.loads(text)
            if frame['t'] == 'state':
                if set(frame) != STATE_MEMBERS:
                    raise AssertionError(f'state members: {sorted(frame)}')
                self.states.append(frame)
                if frame['seq'] == self.pending:
                    self.pending = None
            elif frame['t'] == 'refused':
                self.refused.append(frame)
                if frame['seq'] == self.pending:
                    self.pending = None
        self.taken = len(self.client.texts)
        if self.states:
            self.act(self.states[-1])
        return True

    def run(self, until=lambda bot: False, timeout=120):
        end = time.monotonic() + timeout
        try:
            while not self.stop.is_set() and not until(self):
                if time.monotonic() > end:
                    raise AssertionError('the match did not end in time')
                if not self.step():
                    return
        except Exception as error:  # reported by the test's thread
            self.error = error

    def start(self, until=lambda bot: False, timeout=120):
        self.thread = threading.Thread(target=self.run, args=(until, timeout), daemon=True)
        self.thread.start()
        return self

    def join(self):
        self.thread.join()
        if self.error:
            raise self.error


def over(bot):
    return bool(bot.states) and bot.states[-1]['phase'] == 'over'
