"""The game against a friend end to end on loopback: headless games
(tools/friend_client, the desktop games' Beast link and a bot's keys) against
the real room server, each LCD read back line by line as the game prints it.

Two games play a deal; one killed mid-deal (no close frame): the other shows
the friend away, then the walk-over; one killed and started again with its
token: the deal ends as any; the server killed: both say the connection is
lost and go back to the title screen. The rooms' clock runs 10 times as fast
(--clock-rate), so the grace of 20 s takes 2 s here.

Usage: loopback_check.py SERVER FRIEND_CLIENT
"""
import os
import queue
import socket
import subprocess
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'server'))
from ws_client import Server  # noqa: E402

SERVER = None
CLIENT = None
TIMEOUT = 60  # s: a loaded machine is slow, but every wait ends on the line it needs

YOU_WIN = '{177}{197}{192} {201}'     # ｱﾅﾀ ﾉ
FRIEND_WINS = '{177}{178}{195} {201}'  # ｱｲﾃ ﾉ
DRAW = '{203}{183}{220}{185}'          # ﾋｷﾜｹ


def away(rows):
    return rows[0].startswith('AWAY ')


class Game:
    """One friend_client process; its lines, read as they come."""

    def __init__(self, url, *args, seated=True, env=None):
        # Quick bots: a deal takes a few seconds.
        self.proc = subprocess.Popen([CLIENT, '--server', url, '--reaction', '40', '--jitter', '80', *args],
                                     stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, text=True, env=env)
        self.lines = []
        self._fresh = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        if seated:
            room = self.wait_for(lambda line: line.startswith('room ')).split()
            self.code, self.seat, self.token = room[1], int(room[2]), room[3]

    def _read(self):
        for line in self.proc.stdout:
            self._fresh.put(line.rstrip('\n'))
        self._fresh.put(None)

    def wait_for(self, predicate, timeout=TIMEOUT):
        """The first line from now on that satisfies predicate."""
        end = time.monotonic() + timeout
        while True:
            try:
                line = self._fresh.get(timeout=max(0, end - time.monotonic()))
            except queue.Empty:
                raise AssertionError(f'no such line in {timeout} s; the last: {self.lines[-5:]}')
            if line is None:
                raise AssertionError(f'the game ended first (rc {self.proc.wait()}); the last: {self.lines[-5:]}'
                                     f' {self.proc.stderr.read()}')
            self.lines.append(line)
            if predicate(line):
                return line

    def lcd(self, phase=None, holding='', where=lambda rows: True, timeout=TIMEOUT):
        """The rows of the next LCD in that phase that holds that text and satisfies where."""
        def wanted(line):
            if not line.startswith('lcd '):
                return False
            _, shown_in, text = line.split(' ', 2)
            return (phase is None or shown_in == phase) and holding in text and where(text.split('|'))
        return self.wait_for(wanted, timeout).split(' ', 2)[2].split('|')

    def ended(self, how):
        self.wait_for(lambda line: line == f'ended {how}')
        self.wait_for(lambda line: line == 'title')
        assert self.proc.wait(TIMEOUT) == 0, self.proc.stderr.read()

    def kill(self):
        """SIGKILL, unless the game has ended already; then its pipes closed."""
        self.proc.kill()
        self.proc.wait()
        self.close()

    def close(self):
        """The pipes closed; a sanitizer's report on stderr fails the check (a killed game's too)."""
        if self.proc.stderr.closed:
            return
        errors = self.proc.stderr.read()
        self.proc.stdout.close()
        self.proc.stderr.close()
        assert 'Sanitizer' not in errors, errors


class Loopback(unittest.TestCase):
    def setUp(self):
        self.server = Server(SERVER, '--clock-rate', '10')
        self.games = []

    def tearDown(self):
        for game in self.games:
            game.kill()
        self.server.kill()

    def pair(self):
        first = Game(self.server.url)
        second = Game(self.server.url, '--code', first.code)
        self.games += [first, second]
        self.assertEqual((first.seat, second.seat), (0, 1))
        return first, second

    def pair_in_play(self):
        first, second = self.pair()
        first.lcd('play')
        second.lcd('play')
        return first, second

    def test_two_games_play_a_deal_and_see_its_result_each_from_its_side(self):
        first, second = self.pair()
        results = [game.lcd('result', '!!')[1] for game in (first, second)]
        self.assertEqual(YOU_WIN in results[0], FRIEND_WINS in results[1], results)
        self.assertNotEqual(YOU_WIN in results[0], YOU_WIN in results[1], results)

    def test_a_game_killed_mid_deal_is_away_then_walked_over(self):
        first, second = self.pair_in_play()
        second.kill()
        first.lcd(where=away)
        # The match is the one still there's, whatever phase the kill came in.
        first.lcd('over', where=lambda rows: YOU_WIN in rows[1] and rows[3].strip() == 'FRIEND HAS LEFT')
        first.ended('ended')

    def test_a_game_killed_mid_deal_and_started_again_with_its_token_plays_on(self):
        first, second = self.pair_in_play()
        second.kill()
        first.lcd(where=away)
        again = Game(self.server.url, '--code', first.code, '--token', second.token)
        self.games.append(again)
        self.assertEqual((again.seat, again.token), (1, second.token))
        # Back on the field it left, and the deal ends as any.
        again.lcd()
        first.lcd(where=lambda rows: not away(rows))
        results = [game.lcd('result', '!!')[1] for game in (first, again)]
        self.assertEqual(YOU_WIN in results[0], FRIEND_WINS in results[1], results)

    def test_a_room_that_is_not_and_a_server_that_is_not_are_said_so(self):
        unused = socket.socket()
        unused.bind(('127.0.0.1', 0))
        nobody = f'http://127.0.0.1:{unused.getsockname()[1]}/'
        unused.close()
        for why, url, args in (('NO SUCH ROOM', self.server.url, ['--code', 'B23456789AB']),
                               ('CANNOT REACH SERVER', nobody, [])):
            game = Game(url, *args, seated=False)
            self.games.append(game)
            game.lcd(where=lambda rows: rows[1].strip() == why)
            game.ended('refused')

    def test_the_server_killed_under_both_they_say_so_and_go_back_to_the_title(self):
        first, second = self.pair_in_play()
        self.server.kill()
        for game in (first, second):
            game.lcd(where=lambda rows: rows[1].strip() == 'CONNECTION LOST')
            game.ended('lost')


if __name__ == '__main__':
    SERVER, CLIENT = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
