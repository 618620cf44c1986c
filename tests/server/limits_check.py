"""Each limit of a WebSocket connection, answered with its close code: size,
binary frames, the message rate, the exact schema and the order of messages,
a full room and a foreign token, the hello and idle time-outs with keep-alive
pings, and a client that reads too slowly.

Usage: limits_check.py SERVER
"""
import select
import sys
import unittest

from ws_client import BINARY, Client, Server

SERVER = None
HELLO = {'t': 'hello', 'v': 1}


def seated(port, path='/new', **kwargs):
    """A client that said hello and has its room frame."""
    client = Client(port, path, **kwargs)
    client.send(HELLO)
    client.room = client.recv_type('room')
    return client


class Limits(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # Short time-outs, with room for a loaded machine between a 101 and its hello.
        cls.server = Server(SERVER, '--hello-timeout-ms', '1500', '--idle-timeout-ms', '3000',
                            '--ping-interval-ms', '500')

    @classmethod
    def tearDownClass(cls):
        cls.server.kill()

    def closed_with(self, frames, before_hello=False):
        client = Client(self.server.port, '/new') if before_hello else seated(self.server.port)
        for frame in frames:
            if isinstance(frame, tuple):
                client.send_frame(*frame)
            else:
                client.send(frame)
        code = client.expect_close()
        client.drop()
        return code

    def test_each_bad_frame_closes_with_its_code(self):
        play = '{"t":"play","slot":0,"seq":1,"ver":1}'
        cases = [
            ('over 256 bytes', ['{"t":"ping","seq":1,"x":"' + 'a' * 240 + '"}'], 1009),
            ('binary', [(BINARY, b'{"t":"ping","seq":1}')], 1003),
            ('not JSON', ['{"t":"ping",'], 4000),
            ('unknown member', ['{"t":"ping","seq":1,"x":1}'], 4000),
            ('missing member', ['{"t":"play","slot":0,"seq":1}'], 4000),
            ('wrong type', ['{"t":"play","slot":"0","seq":1,"ver":1}'], 4000),
            ('slot out of range', ['{"t":"play","slot":4,"seq":1,"ver":1}'], 4000),
            ('seq out of range', ['{"t":"ping","seq":2147483648}'], 4000),
            ('a second hello', [HELLO], 4002),
            ('flood', [play] * 60, 4029),
        ]
        for name, frames, code in cases:
            with self.subTest(name):
                self.assertEqual(self.closed_with(frames), code)

    def test_order_and_version_of_hello(self):
        cases = [
            ('a play before hello', ['{"t":"play","slot":0,"seq":1,"ver":1}'], 4002),
            ('a ping before hello', ['{"t":"ping","seq":1}'], 4002),
            ('another protocol version', ['{"t":"hello","v":2}'], 4001),
        ]
        for name, frames, code in cases:
            with self.subTest(name):
                self.assertEqual(self.closed_with(frames, before_hello=True), code)

    def test_a_room_takes_two_seats_and_its_own_tokens(self):
        first = seated(self.server.port)
        code = first.room['code']
        second = seated(self.server.port, f'/room/{code.lower()}')
        self.assertEqual((first.room['seat'], second.room['seat']), (0, 1))
        third = Client(self.server.port, f'/room/{code}')
        third.send(HELLO)
        self.assertEqual(third.expect_close(), 4004)
        # Its token on a new connection takes the seat over: the old one is closed.
        back = Client(self.server.port, f'/room/{code}')
        back.send({'t': 'hello', 'v': 1, 'token': second.room['token']})
        self.assertEqual(back.recv_type('room')['seat'], 1)
        self.assertEqual(second.expect_close(), 4005)
        other = seated(self.server.port)
        thief = Client(self.server.port, f'/room/{code}')
        thief.send({'t': 'hello', 'v': 1, 'token': other.room['token']})
        self.assertEqual(thief.expect_close(), 4003)

    def test_no_hello_in_time(self):
        client = Client(self.server.port, '/new')
        self.assertEqual(client.expect_close(), 4008)

    def test_keep_alive_pings_hold_a_quiet_connection(self):
        quiet = seated(self.server.port)
        quiet.answer_pings = True
        pings = 0
        while pings < 9:  # well past the idle time-out
            message = quiet.recv_until(lambda m: m.kind != 'text', timeout=5)
            self.assertEqual(message.kind, 'ping')
            pings += 1
        silent = seated(self.server.port)
        silent.answer_pings = False
        self.assertEqual(silent.expect_close(), 4008)

    def test_a_client_that_reads_nothing_is_closed(self):
        # A loose message rate lets this client's pings fill its own queue of
        # pongs, which it never reads.
        with Server(SERVER, '--message-rate', '100000', '--message-burst', '100000', '--send-queue', '8') as server:
            reader = seated(server.port, rcvbuf=4096)
            reader.sock.setblocking(False)
            for seq in range(20000):
                try:
                    reader.send({'t': 'ping', 'seq': seq})
                except (BlockingIOError, BrokenPipeError, ConnectionResetError):
                    break
            poller = select.poll()
            poller.register(reader.sock, select.POLLRDHUP)
            self.assertTrue(poller.poll(20000), 'the server kept the connection')
            reader.sock.setblocking(True)
            code = reader.expect_close()
            reader.drop()
            self.assertIn(code, (4009, None))
            # The server is not stuck on it.
            seated(server.port).close()


if __name__ == '__main__':
    SERVER = sys.argv.pop(1)
    unittest.main(verbosity=2, warnings='ignore')
