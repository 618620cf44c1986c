"""The game against a friend over a slow link: two headless games
(tools/friend_client) reach the real room server through a TCP proxy that
holds every chunk 60 +/- 20 ms each way (in order, as TCP keeps it). The
sandbox has no netem, so the delay is the proxy's. A deal completes; plays
the friend was first to (or that the bot pressed again before its first
play's state came back) are refused as stale and shown as LATE, never as a
wrong key's LOCKED.

Usage: slow_link_check.py SERVER FRIEND_CLIENT
"""
import os
import random
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'server'))
import loopback_check  # noqa: E402
from loopback_check import Game  # noqa: E402
from tcp_proxy import Proxy  # noqa: E402
from ws_client import Server  # noqa: E402

DELAY_S = 0.060
JITTER_S = 0.020


class SlowLink(unittest.TestCase):
    def test_a_deal_over_a_slow_link_completes_and_late_plays_are_shown_late(self):
        server = Server(loopback_check.SERVER, '--clock-rate', '10')
        late = random.Random(1)
        proxy = Proxy(server.port, delay=lambda: DELAY_S + late.uniform(-JITTER_S, JITTER_S))
        url = proxy.url
        games = []
        try:
            first = Game(url)
            second = Game(url, '--code', first.code)
            games = [first, second]
            for game in games:
                game.lcd('result', '!!')
            seen = [line for game in games for line in game.lines if line.startswith('lcd ')]
            marks = [line.split(' ', 2)[2].split('|')[3][:7] for line in seen]
            self.assertNotIn('LOCKED ', marks)
            self.assertIn('LATE   ', marks)
        finally:
            for game in games:
                game.kill()
            proxy.close()
            server.kill()


if __name__ == '__main__':
    loopback_check.SERVER, loopback_check.CLIENT = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
