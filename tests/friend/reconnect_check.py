"""The game against a friend reconnecting by itself, end to end: two headless
games (tools/friend_client) against the real room server, one of them through
a TCP proxy of the check's that can cut its connections and turn new ones away
(each closed with a reset), as a network that goes and comes back.

Cut mid-deal: the game shows OFFLINE, makes the connection again with its
token, and the deal goes on to its result for both. Kept away until the
server's grace is spent: the friend wins by walk-over, and the game's next try
is told the room has ended.

Usage: reconnect_check.py SERVER FRIEND_CLIENT
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'server'))
import loopback_check  # noqa: E402
from loopback_check import YOU_WIN, FRIEND_WINS, Game, away  # noqa: E402
from tcp_proxy import Proxy  # noqa: E402
from ws_client import Server  # noqa: E402


def offline(rows):
    return rows[0].startswith('OFFLINE ')


class Reconnect(unittest.TestCase):
    def start(self, clock_rate):
        self.server = Server(loopback_check.SERVER, '--clock-rate', clock_rate)
        self.proxy = Proxy(self.server.port)
        self.first = Game(self.server.url)
        self.games = [self.first]
        self.second = Game(self.proxy.url, '--code', self.first.code)
        self.games.append(self.second)
        self.first.lcd('play')
        self.second.lcd('play')

    def tearDown(self):
        for game in self.games:
            game.kill()
        self.proxy.close()
        self.server.kill()

    def test_a_connection_cut_mid_deal_is_made_again_and_the_deal_goes_on(self):
        # The rooms' grace at 2 x: 10 s, for a loaded machine.
        self.start('2')
        self.proxy.refusing = True
        self.proxy.cut()
        self.second.lcd(where=offline)
        self.first.lcd(where=away)
        self.proxy.refusing = False
        self.second.lcd(where=lambda rows: not offline(rows))
        self.first.lcd(where=lambda rows: not away(rows))
        self.assertGreater(self.proxy.turned_away, 0)
        results = [game.lcd('result', '!!')[1] for game in (self.first, self.second)]
        self.assertEqual(YOU_WIN in results[0], FRIEND_WINS in results[1], results)
        self.assertFalse([line for line in self.second.lines if line.startswith('ended ')], self.second.lines[-5:])

    def test_a_seat_given_up_while_offline_is_told_the_room_has_ended(self):
        # The rooms' grace at 10 x: 2 s, then the walk-over.
        self.start('10')
        self.proxy.refusing = True
        self.proxy.cut()
        self.second.lcd(where=offline)
        self.first.lcd('over', where=lambda rows: YOU_WIN in rows[1] and rows[3].strip() == 'FRIEND HAS LEFT')
        self.proxy.refusing = False
        self.second.lcd(where=lambda rows: rows[1].strip() == 'THE ROOM HAS ENDED')
        self.second.ended('ended')


if __name__ == '__main__':
    loopback_check.SERVER, loopback_check.CLIENT = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
