"""Faults under two clients: a client lost mid-deal without a close frame (the
friend told, plays refused meanwhile, the token resumes it, the deal ends as
usual), no return (the walk-over after the grace), and the server restarted
under both (both told; the old code unknown afterwards).

The rooms' clock runs 10 times as fast (--clock-rate), so the grace of 20 s
takes 2 s here.

Usage: fault_check.py SERVER
"""
import json
import signal
import sys
import time
import unittest

from bots import Bot
from ws_client import Client, Refused, Server, http_get

SERVER = None


def in_play(bot):
    return bool(bot.states) and bot.states[-1]['phase'] == 'play' and bot.states[-1]['deal'] == 1


def pair(port):
    first = Bot(port, '/new')
    second = Bot(port, f'/room/{first.room["code"]}')
    return first, second


def play_until(bots, until):
    for bot in bots:
        bot.start(until=until)
    for bot in bots:
        bot.join()


class Faults(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = Server(SERVER, '--clock-rate', '10')

    @classmethod
    def tearDownClass(cls):
        cls.server.kill()

    def test_lost_client_comes_back_with_its_token(self):
        first, second = pair(self.server.port)
        play_until([first, second], in_play)
        second.client.drop()
        away = first.client.recv_type('state', where=lambda s: s['friend'] == 2)
        # Mid-deal: in play, or in the 3-2-1 of a turn-up the bots ran into.
        self.assertEqual((away['ev'], away['deal']), ('away', 1))
        self.assertIn(away['phase'], ('play', 'count'))
        self.assertGreater(away['grace'], 0)
        # While the friend is away the deal stands still: a play is refused.
        first.client.send({'t': 'play', 'slot': 0, 'seq': 999, 'ver': away['ver']})
        # (A refusal of the bot's own last play may still be on its way before it.)
        refused = first.client.recv_type('refused', where=lambda r: r['seq'] == 999)
        self.assertEqual(refused['why'], 'phase')

        back = Bot(self.server.port, f'/room/{first.room["code"]}', token=second.room['token'])
        self.assertEqual((back.room['seat'], back.room['token']), (1, second.room['token']))
        told = first.client.recv_type('state', where=lambda s: s['friend'] == 1)
        self.assertIn(told['ev'], ('back', 'resume', 'count'))
        # The deal goes on where it stood, and ends as any deal does.
        ended = lambda bot: any(s['phase'] == 'result' and s['deal'] == 1 for s in bot.states)
        play_until([first, back], ended)
        results = [next(s for s in bot.states if s['phase'] == 'result') for bot in (first, back)]
        self.assertEqual(results[0]['totals'], results[1]['totals'][::-1])

    def test_no_return_is_a_walk_over(self):
        first, second = pair(self.server.port)
        play_until([first, second], in_play)
        second.client.drop()
        graces = []
        while True:
            message = first.client.recv_until(lambda m: m.kind != 'ping', timeout=10)
            if message.kind != 'text':
                break
            frame = message.json()
            if frame['t'] == 'state' and frame['friend'] == 2:
                graces.append(frame['grace'])
            if frame['t'] == 'bye':
                bye = frame
        self.assertEqual(bye['why'], 'walkover')
        self.assertEqual(first.client.closed, 1000)
        last = [s for s in map(json.loads, first.client.texts) if s['t'] == 'state'][-1]
        self.assertEqual((last['phase'], last['winner']), ('over', 0))
        self.assertEqual(graces, sorted(graces, reverse=True))
        self.assertGreaterEqual(len(graces), 2)
        # The room is gone: its code answers as one that never was.
        with self.assertRaises(Refused) as refused:
            Client(self.server.port, f'/room/{first.room["code"]}')
        self.assertEqual(refused.exception.status, 404)
        self.server.wait_for_log(lambda line: first.room['code'] in line and 'walk' in line)


class Restart(unittest.TestCase):
    def test_server_restarted_under_two_clients(self):
        server = Server(SERVER, '--clock-rate', '10')
        first, second = pair(server.port)
        play_until([first, second], in_play)
        self.assertEqual(server.terminate(), 0)
        for bot in (first, second):
            bye = bot.client.recv_type('bye')
            self.assertEqual(bye['why'], 'shutdown')
            self.assertEqual(bot.client.expect_close(), 1001)
        with Server(SERVER, port=server.port) as again:
            with self.assertRaises(Refused) as refused:
                Client(again.port, f'/room/{first.room["code"]}')
            self.assertEqual(refused.exception.status, 404)
            fresh = Bot(again.port, '/new')
            self.assertNotEqual(fresh.room['code'], first.room['code'])


class Stop(unittest.TestCase):
    def test_a_stopping_server_makes_no_rooms_and_tells_its_clients(self):
        # Long enough limits that the stop waits for this client, which reads
        # nothing until it has seen the server refuse rooms.
        server = Server(SERVER, '--stop-timeout-ms', '30000', '--request-timeout-ms', '30000')
        quiet = Client(server.port, '/new')
        quiet.send({'t': 'hello', 'v': 1})
        quiet.recv_type('room')
        server.proc.send_signal(signal.SIGTERM)
        end = time.monotonic() + 20
        while http_get(server.port, '/health')[0] != 503:
            self.assertLess(time.monotonic(), end, '/health never said the server is stopping')
            time.sleep(0.02)
        self.assertEqual(http_get(server.port, '/health')[2], b'{"ok":false,"node":"A","rooms":0}')
        with self.assertRaises(Refused) as refused:
            Client(server.port, '/new')
        self.assertEqual(refused.exception.status, 503)
        self.assertEqual(quiet.recv_type('bye')['why'], 'shutdown')
        self.assertEqual(quiet.expect_close(), 1001)
        self.assertEqual(server.proc.wait(20), 0)
        server.kill()


if __name__ == '__main__':
    SERVER = sys.argv.pop(1)
    unittest.main(verbosity=2, warnings='ignore')
