"""Two scripted clients on loopback play a whole match against the real
server: both see the same results, and every state each received shows the
same table from its own side (the friend's cards as its "opp", the piles
mirrored), with no card shown twice in a deal and nothing but open cards.

Usage: match_check.py SERVER
"""
import sys
import unittest

from bots import Bot, over
from ws_client import Server

SERVER = None


def mirrored_piles(piles):
    return [[card, 1 - owner if card else owner] for card, owner in reversed(piles)]


class WholeMatch(unittest.TestCase):
    def test_two_bots_play_a_match_to_its_end(self):
        with Server(SERVER, '--clock-rate', '10') as server:
            first = Bot(server.port, '/new')
            second = Bot(server.port, f'/room/{first.room["code"]}')
            bots = [first.start(until=over), second.start(until=over)]
            for bot in bots:
                bot.join()
            a, b = (bot.states for bot in bots)

            # The same results, each from its own side.
            results = [[(s['deal'], s['winner'], s['score'], s['totals']) for s in states
                        if s['phase'] in ('result', 'over') and s['ev'] == 'end'] for states in (a, b)]
            flip = {0: 1, 1: 0, 2: 2}
            self.assertEqual(len([r for r in results[0]]), len(results[1]))
            self.assertGreaterEqual(len(results[0]), 1)
            for ra, rb in zip(*results):
                self.assertEqual((ra[0], flip[ra[1]], ra[2], ra[3][::-1]), rb)
            final_a, final_b = a[-1], b[-1]
            self.assertEqual((final_a['phase'], final_b['phase']), ('over', 'over'))
            self.assertEqual(final_a['totals'], final_b['totals'][::-1])
            self.assertEqual(flip[final_a['winner']], final_b['winner'])
            if final_a['totals'][0] != final_a['totals'][1]:
                self.assertEqual(final_a['winner'], 0 if final_a['totals'][0] > final_a['totals'][1] else 1)
            self.assertIn(final_a['deal'], range(1, 6))

            # The same table at every version both were sent.
            by_version = {s['ver']: s for s in b}
            common = 0
            for sa in a:
                sb = by_version.get(sa['ver'])
                if sb is None:
                    continue
                common += 1
                with self.subTest(ver=sa['ver']):
                    self.assertEqual((sa['you'], sa['opp']), (sb['opp'], sb['you']))
                    self.assertEqual(sa['piles'], mirrored_piles(sb['piles']))
                    self.assertEqual(sa['decks'], sb['decks'][::-1])
                    self.assertEqual((sa['phase'], sa['deal'], sa['count']), (sb['phase'], sb['deal'], sb['count']))
            self.assertGreater(common, 0.9 * len(a))
            # Both seats played, and cards went onto the piles.
            self.assertTrue(any(s['ev'] == 'play' and s['by'] == 0 for s in a))
            self.assertTrue(any(s['ev'] == 'play' and s['by'] == 0 for s in b))

            # A card of a seat's deck shows up in its slots once in a deal (a
            # deck holds each card once), and only as the deck shrinks.
            for states in (a, b):
                seen, deal, last_deck = set(), None, None
                for s in states:
                    if s['deal'] != deal:
                        seen, deal = set(s['you']) - {0}, s['deal']
                        last_deck = s['decks'][0]
                        continue
                    new = set(s['you']) - {0} - seen
                    if new:
                        self.assertLessEqual(s['decks'][0], last_deck - len(new), s)
                    seen |= new
                    last_deck = min(last_deck, s['decks'][0])
                    for card in s['you'] + s['opp'] + [p[0] for p in s['piles']]:
                        self.assertIn(card, range(0, 28))
            server.terminate()
            self.assertTrue(any(' dealt ' in line and 'stopped' in line for line in server.stderr_lines),
                            server.stderr_lines)


if __name__ == '__main__':
    SERVER = sys.argv.pop(1)
    unittest.main(verbosity=2, warnings='ignore')
