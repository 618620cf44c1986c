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
import socket
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'server'))
import loopback_check  # noqa: E402
from loopback_check import Game  # noqa: E402
from ws_client import Server  # noqa: E402

DELAY_S = 0.060
JITTER_S = 0.020


class SlowProxy:
    """Listens on a port of its own and forwards each connection to the server, late."""

    def __init__(self, upstream_port, seed=1):
        self.upstream_port = upstream_port
        self.random = random.Random(seed)
        self.listener = socket.create_server(('127.0.0.1', 0))
        self.port = self.listener.getsockname()[1]
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            server = socket.create_connection(('127.0.0.1', self.upstream_port))
            for a, b in ((client, server), (server, client)):
                threading.Thread(target=self._pump, args=(a, b), daemon=True).start()

    def _pump(self, source, sink):
        """Each chunk read from source reaches sink 60 +/- 20 ms later, never before the one before it."""
        pending = []
        ready = threading.Condition()
        done = [False]

        def send():
            last = 0.0
            while True:
                with ready:
                    while not pending and not done[0]:
                        ready.wait()
                    if not pending:
                        break
                    due, data = pending.pop(0)
                due = max(due, last)
                last = due
                time.sleep(max(0.0, due - time.monotonic()))
                try:
                    sink.sendall(data)
                except OSError:
                    break
            try:
                sink.shutdown(socket.SHUT_WR)
            except OSError:
                pass

        threading.Thread(target=send, daemon=True).start()
        while True:
            try:
                data = source.recv(65536)
            except OSError:
                data = b''
            with ready:
                if not data:
                    done[0] = True
                    ready.notify()
                    return
                delay = DELAY_S + self.random.uniform(-JITTER_S, JITTER_S)
                pending.append((time.monotonic() + delay, data))
                ready.notify()

    def close(self):
        self.listener.close()


class SlowLink(unittest.TestCase):
    def test_a_deal_over_a_slow_link_completes_and_late_plays_are_shown_late(self):
        server = Server(loopback_check.SERVER, '--clock-rate', '10')
        proxy = SlowProxy(server.port)
        url = f'http://127.0.0.1:{proxy.port}/'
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
            server.proc.stdout.close()
            server.proc.stderr.close()


if __name__ == '__main__':
    loopback_check.SERVER, loopback_check.CLIENT = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
