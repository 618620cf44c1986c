"""Two nodes behind HAProxy (packaging/haproxy/two_nodes.sh), over TLS: rooms
routed by the node letter of their code, /new on either node, the plain port
sent to TLS; then one node killed under a match on each node: its room's
clients lose their connections within 2 s, the other node's match goes on,
and new rooms still open. And the limits of each client address: the
balancer's own (connections at once, requests in 10 s), and the nodes' join
rate, which they apply to the address the balancer passes on. Clients of
other loopback addresses (127.0.0.2...) stand for other players.

Usage: balancer_check.py SERVER TWO_NODES_SCRIPT
"""
import http.client
import os
import signal
import socket
import ssl
import subprocess
import sys
import time
import unittest

from bots import Bot, over
from ws_client import Client, Refused, die_with_parent, http_get

SERVER = SCRIPT = None


class Balancer(unittest.TestCase):
    def start(self, *node_options, **limits):
        """The nodes (with these options) and the balancer (with these TQ_CLIENT_... limits)."""
        env = dict(os.environ, **{f'TQ_CLIENT_{name.upper()}': str(v) for name, v in limits.items()})
        # SIGTERM if this check is killed: the script then ends its nodes and balancer.
        self.cluster = subprocess.Popen([SCRIPT, SERVER, '--clock-rate', '10', *node_options], stdout=subprocess.PIPE,
                                        text=True, env=env, preexec_fn=die_with_parent(signal.SIGTERM))
        self.info = {}
        for line in self.cluster.stdout:
            words = line.split()
            if words == ['ready']:
                break
            if words[0] == 'node':
                self.info[words[1]] = (words[2], int(words[3]))
            else:
                self.info[words[0]] = words[1]
        self.assertIn('balancer', self.info, 'two_nodes.sh did not come up')
        self.port = int(self.info['balancer'].rsplit(':', 1)[1].strip('/'))
        self.tls = ssl.create_default_context(cafile=self.info['cert'])

    def tearDown(self):
        if not hasattr(self, 'cluster'):
            return
        self.cluster.send_signal(signal.SIGTERM)
        self.cluster.wait(20)
        self.cluster.stdout.close()

    def room_on(self, letter):
        """A room made through the balancer on the node of that letter, with both seats."""
        for _ in range(20):
            first = Bot(self.port, '/new', tls=self.tls)
            if first.room['code'][0] == letter:
                second = Bot(self.port, f'/room/{first.room["code"].lower()}', tls=self.tls)
                return first, second
            first.client.close()
        self.fail(f'/new never made a room on node {letter}')

    def test_rooms_by_letter_and_a_node_killed(self):
        self.start()
        status, _, body = http_get(self.port, '/health', tls=self.tls)
        self.assertEqual(status, 200)
        plain_port = int(self.info['plain'].rsplit(':', 1)[1].strip('/'))
        status, headers, _ = http_get(plain_port, '/health')
        self.assertEqual((status, headers['location']), (301, f'https://127.0.0.1:{plain_port}/health'))

        on_a, on_b = self.room_on('A'), self.room_on('B')
        playing = lambda bot: bool(bot.states) and bot.states[-1]['phase'] == 'play'
        for bot in on_a + on_b:
            bot.start(until=playing)
        for bot in on_a + on_b:
            bot.join()
        for bot in on_a + on_b:
            bot.start(until=over)

        os.kill(self.info['A'][1], signal.SIGKILL)
        killed = time.monotonic()
        for bot in on_a:
            bot.join()
            self.assertEqual(bot.ended, 'eof')
            self.assertLess(bot.ended_at - killed, 2.0)
        states_at_kill = [len(bot.states) for bot in on_b]
        # New rooms still open, all of them on the node that is left.
        for _ in range(3):
            fresh = Bot(self.port, '/new', tls=self.tls)
            self.assertEqual(fresh.room['code'][0], 'B')
            fresh.client.close()
        for bot, before in zip(on_b, states_at_kill):
            bot.join()
            self.assertIsNone(bot.ended)
            self.assertEqual(bot.states[-1]['phase'], 'over')
            self.assertGreater(len(bot.states), before)

    def test_limits_of_each_client_address(self):
        self.start('--join-rate', '3', connections=3, requests=40)

        def tls_connection(source):
            sock = socket.create_connection(('127.0.0.1', self.port), timeout=10, source_address=(source, 0))
            return self.tls.wrap_socket(sock, server_hostname='127.0.0.1')

        def turned_away(source):
            try:
                probe = tls_connection(source)
            except (ssl.SSLError, ConnectionError):
                return True
            probe.close()
            return False

        # Connections at once: one more than the limit closed at once; another address's served.
        held = [tls_connection('127.0.0.2') for _ in range(3)]
        self.assertTrue(turned_away('127.0.0.2'))
        self.assertEqual(http_get(self.port, '/health', tls=self.tls, source='127.0.0.3')[0], 200)
        held.pop().close()
        end = time.monotonic() + 10
        while turned_away('127.0.0.2'):  # once the balancer has seen it go
            self.assertLess(time.monotonic(), end, 'the closed connection still counts')
            time.sleep(0.05)
        for sock in held:
            sock.close()

        # Requests in 10 s, on one connection: the one over the rate is answered 429; another address's not.
        conn = http.client.HTTPSConnection('127.0.0.1', self.port, timeout=10, context=self.tls,
                                           source_address=('127.0.0.4', 0))
        statuses = []
        for _ in range(41):
            conn.request('GET', '/health')
            answer = conn.getresponse()
            answer.read()
            statuses.append(answer.status)
        conn.close()
        self.assertEqual(statuses, [200] * 40 + [429])
        self.assertEqual(http_get(self.port, '/health', tls=self.tls, source='127.0.0.5')[0], 200)

        # The nodes' join rate (3 a minute here) per player, as the balancer names them: node A's
        # unknown codes count as joins, and a player's fourth is refused, another player's first not.
        def join(source):
            try:
                Client(self.port, '/room/A23456789AB', tls=self.tls, source=source).drop()
                return 101
            except Refused as refused:
                return refused.status
        self.assertEqual([join('127.0.0.6') for _ in range(4)], [404, 404, 404, 429])
        self.assertEqual(join('127.0.0.7'), 404)


if __name__ == '__main__':
    SERVER, SCRIPT = sys.argv.pop(1), sys.argv.pop(1)
    unittest.main(verbosity=2, warnings='ignore')
