"""The desktop games' link over TLS, end to end: two headless games
(tools/friend_client) play through HAProxy in front of two room server nodes
(packaging/haproxy/two_nodes.sh), which ends TLS with a certificate of its own
making. Trusted for the games through TQ316_CA_FILE, they make a room (its
link an https one) and play a deal to its result; a game that does not trust
the certificate says so and goes back to the title.

Usage: tls_check.py SERVER FRIEND_CLIENT TWO_NODES_SCRIPT
"""
import os
import signal
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'server'))
import loopback_check  # noqa: E402
from loopback_check import YOU_WIN, FRIEND_WINS, Game  # noqa: E402
from ws_client import die_with_parent  # noqa: E402

SCRIPT = None


class OverTls(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.cluster = subprocess.Popen([SCRIPT, loopback_check.SERVER, '--clock-rate', '10'], stdout=subprocess.PIPE,
                                       text=True, preexec_fn=die_with_parent(signal.SIGTERM))
        cls.info = {}
        for line in cls.cluster.stdout:
            words = line.split()
            if words == ['ready']:
                break
            cls.info[words[0]] = words[1] if words[0] != 'node' else words[2]
        assert 'balancer' in cls.info, 'two_nodes.sh did not come up'
        cls.url = cls.info['balancer']
        cls.trusting = dict(os.environ, TQ316_CA_FILE=cls.info['cert'])
        cls.not_trusting = {k: v for k, v in os.environ.items() if k != 'TQ316_CA_FILE'}

    @classmethod
    def tearDownClass(cls):
        cls.cluster.send_signal(signal.SIGTERM)
        cls.cluster.wait(20)
        cls.cluster.stdout.close()

    def setUp(self):
        self.games = []

    def tearDown(self):
        for game in self.games:
            game.kill()

    def test_games_that_trust_the_certificate_play_a_deal_through_the_balancer(self):
        first = Game(self.url, env=self.trusting)
        self.games.append(first)
        link = [line.split()[1] for line in first.lines if line.startswith('link ')][0]
        self.assertEqual(link, f'{self.url}?room={first.code}')
        second = Game(link.split('?')[0], '--code', first.code, env=self.trusting)
        self.games.append(second)
        self.assertEqual((first.seat, second.seat), (0, 1))
        results = [game.lcd('result', '!!')[1] for game in (first, second)]
        self.assertEqual(YOU_WIN in results[0], FRIEND_WINS in results[1], results)

    def test_a_game_that_does_not_trust_the_certificate_says_so(self):
        game = Game(self.url, seated=False, env=self.not_trusting)
        self.games.append(game)
        game.lcd(where=lambda rows: rows[1].strip() == 'UNTRUSTED SERVER')
        game.ended('refused')
        self.assertFalse([line for line in game.lines if line.startswith('room ')])


if __name__ == '__main__':
    loopback_check.SERVER, loopback_check.CLIENT, SCRIPT = sys.argv[1], sys.argv[2], sys.argv[3]
    unittest.main(argv=sys.argv[:1], verbosity=2)
