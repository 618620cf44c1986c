"""The room server's HTTP side: /health, the page's files and headers, and the
checks before an upgrade (path, Origin, head size, join rate) with their statuses.

Usage: http_check.py SERVER
"""
import os
import socket
import subprocess
import sys
import tempfile
import time
import unittest

from ws_client import Client, Refused, Server, http_get

SERVER = None


def upgrade_status(port, path, **kwargs):
    try:
        Client(port, path, **kwargs).drop()
        return 101
    except Refused as refused:
        return refused.status


class PageAndHealth(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.page = tempfile.TemporaryDirectory()
        root = cls.page.name
        os.makedirs(os.path.join(root, 'page'))
        with open(os.path.join(root, 'page', 'index.html'), 'w') as f:
            f.write('<title>page</title>')
        with open(os.path.join(root, 'page', 'tq316-speed.wasm'), 'wb') as f:
            f.write(b'\0asm' + bytes(range(256)) * 40)
        with open(os.path.join(root, 'secret.txt'), 'w') as f:
            f.write('outside the page')
        os.symlink(os.path.join(root, 'secret.txt'), os.path.join(root, 'page', 'link.txt'))
        cls.server = Server(SERVER, '--bind', '127.0.0.1', '--page', os.path.join(root, 'page'))

    @classmethod
    def tearDownClass(cls):
        cls.server.kill()
        cls.page.cleanup()

    def test_health_names_the_node_and_counts_rooms(self):
        status, headers, body = http_get(self.server.port, '/health')
        self.assertEqual((status, headers['content-type']), (200, 'application/json'))
        self.assertEqual(body, b'{"ok":true,"node":"A","rooms":0}')

    def test_page_files_with_their_type_and_isolation_headers(self):
        for path, kind, size in [('/', 'text/html; charset=utf-8', 19),
                                 ('/index.html?room=A23456789AB', 'text/html; charset=utf-8', 19),
                                 ('/tq316-speed.wasm', 'application/wasm', 4 + 256 * 40)]:
            with self.subTest(path=path):
                status, headers, body = http_get(self.server.port, path)
                self.assertEqual(status, 200)
                self.assertEqual(headers['content-type'], kind)
                self.assertEqual(len(body), size)
                self.assertEqual(headers['cross-origin-opener-policy'], 'same-origin')
                self.assertEqual(headers['cross-origin-embedder-policy'], 'require-corp')

    def test_nothing_outside_the_page_is_served(self):
        for path in ['/nothing.js', '/../secret.txt', '/%2e%2e/secret.txt', '/link.txt', '/.hidden',
                     '/page//index.html', '/room/', '/room/A2345', '/new/x']:
            with self.subTest(path=path):
                status, headers, body = http_get(self.server.port, path)
                self.assertEqual(status, 404)
                self.assertNotIn(b'outside', body)

    def test_upgrades_refused_before_they_are_accepted(self):
        port = self.server.port
        cases = [
            ('unknown path', '/elsewhere', {}, 404),
            ('unknown room', '/room/A23456789AB', {}, 404),
            ('code of another alphabet', '/room/A0000000000', {}, 404),
            ('foreign origin', '/new', {'origin': 'http://evil.example'}, 403),
            ('foreign origin on a join', '/room/A23456789AB', {'origin': 'https://evil.example'}, 403),
            ('origin null', '/new', {'origin': 'null'}, 403),
            ('head over 4 KiB', '/new', {'headers': {'X-Pad': 'a' * 4200}}, 431),
        ]
        for name, path, kwargs, status in cases:
            with self.subTest(name):
                self.assertEqual(upgrade_status(port, path, **kwargs), status)

    def test_origins_accepted(self):
        port = self.server.port
        for origin in [None, f'http://127.0.0.1:{port}', 'http://localhost:8316', 'http://127.0.0.1']:
            with self.subTest(origin=origin):
                self.assertEqual(upgrade_status(port, '/new', origin=origin), 101)

    def test_plain_get_of_a_room_asks_for_the_upgrade(self):
        status, headers, _ = http_get(self.server.port, '/new')
        self.assertEqual((status, headers['upgrade']), (426, 'websocket'))


class Limits(unittest.TestCase):
    def test_join_rate_per_address(self):
        with Server(SERVER, '--join-rate', '3', '--allow-origin', 'https://speed.example') as server:
            statuses = [upgrade_status(server.port, '/new', origin='https://speed.example') for _ in range(3)]
            # Unknown codes count too: guessing is as slow as joining.
            statuses.append(upgrade_status(server.port, '/room/A23456789AB'))
            self.assertEqual(statuses, [101, 101, 101, 429])

    def test_forwarded_address_believed_only_from_a_trusted_proxy(self):
        with Server(SERVER, '--join-rate', '1', '--trusted-proxy', '127.0.0.1') as server:
            for client in ['192.0.2.1', '192.0.2.2']:
                self.assertEqual(upgrade_status(server.port, '/new', headers={'X-Forwarded-For': client}), 101)
            self.assertEqual(upgrade_status(server.port, '/new', headers={'X-Forwarded-For': '192.0.2.1'}), 429)
        # A client's own header comes before the proxy's: only the proxy's last entry counts.
        with Server(SERVER, '--join-rate', '1', '--trusted-proxy', '127.0.0.1') as server:
            for forged in ['192.0.2.7', '192.0.2.8']:
                headers = [('X-Forwarded-For', forged), ('X-Forwarded-For', '198.51.100.1')]
                status = upgrade_status(server.port, '/new', headers=headers)
                self.assertEqual(status, 101 if forged == '192.0.2.7' else 429)
        with Server(SERVER, '--join-rate', '1') as server:
            self.assertEqual(upgrade_status(server.port, '/new', headers={'X-Forwarded-For': '192.0.2.1'}), 101)
            self.assertEqual(upgrade_status(server.port, '/new', headers={'X-Forwarded-For': '192.0.2.2'}), 429)

    def test_connections_per_address(self):
        def kept(port):
            """Whether a new connection is served (a full address's is closed unanswered)."""
            probe = socket.create_connection(('127.0.0.1', port), timeout=10)
            try:
                probe.sendall(b'GET /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n')
                return probe.recv(100).startswith(b'HTTP/1.1 200')
            except (ConnectionResetError, BrokenPipeError):
                return False
            finally:
                probe.close()
        with Server(SERVER, '--connections-per-address', '2') as server:
            idle = socket.create_connection(('127.0.0.1', server.port))
            room = Client(server.port, '/new')  # an upgraded connection holds its slot too
            self.assertFalse(kept(server.port))
            idle.close()
            end = time.monotonic() + 10
            while not kept(server.port):  # once the server has seen it go
                self.assertLess(time.monotonic(), end, 'the closed connection kept its slot')
                time.sleep(0.02)
            room.drop()
        with Server(SERVER, '--connections-per-address', '1', '--trusted-proxy', '127.0.0.1') as server:
            idle = socket.create_connection(('127.0.0.1', server.port))
            self.assertTrue(kept(server.port))
            idle.close()

    def test_room_limit(self):
        with Server(SERVER, '--max-rooms', '1') as server:
            first = Client(server.port, '/new')
            self.assertEqual(upgrade_status(server.port, '/new'), 503)
            first.drop()

    def test_a_request_head_that_never_ends_is_cut_off(self):
        with Server(SERVER, '--request-timeout-ms', '300') as server:
            for sent in [b'', b'GET /new HTTP/1.1\r\nHost: x\r\n']:
                with self.subTest(sent=sent):
                    idle = socket.create_connection(('127.0.0.1', server.port), timeout=10)
                    idle.sendall(sent)
                    self.assertEqual(idle.recv(100), b'')  # closed by the server, unanswered
                    idle.close()

    def test_command_line(self):
        def run(*args):
            done = subprocess.run([SERVER, *args], capture_output=True, text=True, timeout=20)
            return done.returncode, done.stdout, done.stderr
        code, out, _ = run('--version')
        self.assertEqual(code, 0)
        self.assertRegex(out, r'^tq316-speed-server \d+\.\d+\.\d+\n$')
        code, out, _ = run('--help')
        self.assertEqual(code, 0)
        self.assertIn('--join-rate', out)
        self.assertEqual(run('--port', 'x')[0], 2)
        with Server(SERVER) as server:  # its port is taken
            code, _, err = run('--port', str(server.port))
            self.assertEqual(code, 1)
            self.assertIn('cannot listen', err)

    def test_stopping_server_says_so_and_exits(self):
        server = Server(SERVER)
        self.assertEqual(server.terminate(), 0)


if __name__ == '__main__':
    SERVER = sys.argv.pop(1)
    unittest.main(verbosity=2, warnings='ignore')
