// Whole matches between two equal bots in one room: every deal ends, neither seat is favoured, and no frame shows a card that is not open on the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "room_client.h"

namespace tq::room {
namespace {

using test::Client;

// Deals in pairs: the second of each pair gets the first's decks swapped (the
// shuffle is the same for either seat, so the numbers are replayed with the
// seats' halves exchanged). With the bots' times swapped too, the second deal
// is the first seen from the other seat, and a room that favours neither seat
// gives it the mirrored outcome.
class PairedRandom final : public RoomRandom {
 public:
  explicit PairedRandom(std::uint64_t seed) : fresh_(seed) {}
  double NextUnit() override {
    const std::size_t inDeal = calls_ % (2 * kDeckCards);
    const bool second = (calls_ / (2 * kDeckCards)) % 2 == 1;
    ++calls_;
    if (!second) return kept_[inDeal] = fresh_.NextUnit();
    return kept_[(inDeal + kDeckCards) % (2 * kDeckCards)];
  }
  std::string NewToken() override { return fresh_.NewToken(); }

 private:
  SeededRandom fresh_;
  std::size_t calls_ = 0;
  std::array<double, 2 * kDeckCards> kept_{};
};

// A card's rank as a client reads it: 2 x rank + suit.
int RankOfCard(int card) { return card / 2; }

// What a player would press: the first of its cards that fits a pile as it sees them.
int FirstFit(const StateFrame& s) {
  for (int slot = 0; slot < 4; ++slot) {
    const int r = RankOfCard(s.you[slot]);
    if (r == 0) continue;
    for (const auto& pile : s.piles) {
      const int p = RankOfCard(pile[0]);
      if (p != 0 && (std::abs(r - p) == 1 || std::abs(r - p) == 12)) return slot;
    }
  }
  return -1;
}

// A player that presses its first fitting card some time after it sees it
// (the same spread of times for both seats), with the version it saw, and asks
// for one more match at the end of each.
struct Bot {
  explicit Bot(Client c) : client(c) {}
  Client client;
  SeededRandom reaction{0};
  std::optional<Millis> pressAt;
  int pressSlot = 0;
  std::int64_t pressVer = 0;
  std::int64_t seq = 0;
};

// The card numbers a seat must be shown, read from the table directly.
int Number(CardCode code) { return code == EmptyMark ? 0 : static_cast<int>(2 * code); }

struct Watch {
  std::int64_t frames = 0;
  // Whether a seat has been shown the cards of the deal: not from its intro
  // until its first countdown (a 3-2-1 of a return in the intro shows nothing).
  std::array<bool, 2> shown{};
  int returns = 0;  // states of a seat come back
  std::map<std::int64_t, std::array<std::optional<StateFrame>, 2>> byVersion;
};

// Every frame against the table as it stands when sent: a state shows exactly
// the open cards and the pile tops (from its seat's side), nothing while the
// deal is not open; the other frames carry no card by their schema.
void CheckFrame(Watch& w, const Room& room, ConnectionId to, const std::string& text) {
  ++w.frames;
  const std::optional<ServerMessage> m = ParseServerFrame(text);
  ASSERT_TRUE(m) << text;
  const auto* s = std::get_if<StateFrame>(&*m);
  if (!s) return;
  const int seat = room.SeatOf(to);
  ASSERT_GE(seat, 0);
  const FriendTable& t = room.Table();
  const GameState& g = t.state;
  const Slots& mine = seat == 0 ? g.PlayerSlots : g.ComputerSlots;
  const Slots& theirs = seat == 0 ? g.ComputerSlots : g.PlayerSlots;
  // Seat 0's left pile is the state's left; seat 1 sees them the other way round.
  const PileTop& left = seat == 0 ? t.left : t.right;
  const PileTop& right = seat == 0 ? t.right : t.left;
  const double leftRank = seat == 0 ? g.LeftPile : g.RightPile;
  if (s->phase == Phase::Intro) w.shown[seat] = false;
  if (s->ev == StateEvent::Count) w.shown[seat] = true;
  if (s->ev == StateEvent::Back) ++w.returns;
  const bool open = w.shown[seat];
  ASSERT_EQ(open, room.CardsOpen()) << text;
  for (int slot = 0; slot < kOpenSlots; ++slot) {
    ASSERT_EQ(s->you[slot], open ? Number(mine[slot].code) : 0) << text;
    ASSERT_EQ(s->opp[slot], open ? Number(theirs[slot].code) : 0) << text;
  }
  ASSERT_EQ(s->piles[0][0], open ? Number(left.code) : 0) << text;
  ASSERT_EQ(s->piles[1][0], open ? Number(right.code) : 0) << text;
  if (s->piles[0][0] != 0) {
    ASSERT_EQ(RankOfCard(s->piles[0][0]), leftRank) << text;
    ASSERT_EQ(s->piles[0][1], left.owner == seat ? 0 : 1) << text;
  }
  auto& pair = w.byVersion[s->ver];
  pair[seat] = *s;
  if (pair[0] && pair[1]) {
    // The same change told to both seats: mirrored answers.
    const StateFrame& a = *pair[0];
    const StateFrame& b = *pair[1];
    ASSERT_EQ(a.you, b.opp);
    ASSERT_EQ(a.opp, b.you);
    ASSERT_EQ(a.piles[0][0], b.piles[1][0]);
    ASSERT_EQ(a.piles[1][0], b.piles[0][0]);
    ASSERT_EQ(a.decks[0], b.decks[1]);
    ASSERT_EQ(a.totals[0], b.totals[1]);
    ASSERT_EQ(a.again[0], b.again[1]);
    ASSERT_EQ(a.phase, b.phase);
    ASSERT_EQ(a.count, b.count);
    ASSERT_EQ(a.ev, b.ev);
    ASSERT_EQ(a.score, b.score);
    ASSERT_EQ(a.winner < 0 || a.winner == kWinnerDraw ? a.winner : 1 - a.winner, b.winner);
    if (a.ev == StateEvent::Play) {
      ASSERT_EQ(a.by, 1 - b.by);
      ASSERT_EQ(a.pile, 1 - b.pile);
      ASSERT_EQ(a.slot, b.slot);
    }
    w.byVersion.erase(s->ver);
  }
}

struct Tally {
  int deals = 0;
  std::array<int, 3> wins{};  // seat 0, seat 1, draws
  int matches = 0;
  int stale = 0;
  int unmirroredTwins = 0;  // second deals of a pair whose outcome is not the first's mirrored
};

// The numbers of one role in one pair of deals.
std::uint64_t PairSeed(std::uint64_t seed, int pair, int role) {
  return seed * 1000003u + static_cast<std::uint64_t>(pair) * 4 + static_cast<std::uint64_t>(role);
}

// Plays `deals` deals (a multiple of five: whole matches, again and again)
// between two bots; with `hiding`, now one bot and now the other hides its page
// for a few seconds every half minute or so.
Tally PlayDeals(int deals, std::uint64_t seed, Watch* watch, bool hiding = false) {
  PairedRandom random(seed);
  RoomDriver d(random);
  if (watch) {
    d.Watch([watch](const Room& room, ConnectionId to, const std::string& text) {
      CheckFrame(*watch, room, to, text);
    });
  }
  std::array<Bot, 2> bots = {Bot(Client::Join(d)), Bot(Client::Join(d))};
  // Which of two presses due at once reaches the room first.
  SeededRandom order(0);
  Tally tally;
  std::array<int, 2> matchScore{};
  Millis dealStart = 0;
  int expectedDeal = 1;
  int dealsBegun = 0;
  DealResult firstOfPair;
  SeededRandom hides(seed + 5);
  Millis nextHide = 30000;
  bool hidden = false;
  Millis showAt = 0;
  int hider = 0;
  // Until the end of the match that holds the last deal.
  while (tally.matches * kDealsPerMatch < deals) {
    for (int seat = 0; seat < 2; ++seat) {
      Bot& bot = bots[seat];
      for (const ServerMessage& m : bot.client.Next()) {
        if (const auto* r = std::get_if<RefusedFrame>(&m)) {
          EXPECT_NE(r->why, Refusal::Wrong) << "a bot presses only what fitted when it saw it";
          if (r->why == Refusal::Stale) ++tally.stale;
          continue;
        }
        const auto* s = std::get_if<StateFrame>(&m);
        if (!s) continue;
        if (seat == 0 && s->phase == Phase::Intro) {
          EXPECT_EQ(s->deal, expectedDeal);
          dealStart = d.Now();
          // Each deal's times by role: seat 0 has role 0 in the first of a pair, seat 1 in the second.
          const int pair = dealsBegun / 2;
          const int twin = dealsBegun % 2;
          for (int k = 0; k < 2; ++k) bots[k].reaction = SeededRandom(PairSeed(seed, pair, k ^ twin));
          order = SeededRandom(PairSeed(seed, pair, 2));
          ++dealsBegun;
        }
        if (seat == 0 && s->phase == Phase::Result && s->ev == StateEvent::End) {
          const int who = s->winner == kWinnerDraw ? 2 : s->winner;
          ++tally.wins[who];
          if (who < 2) matchScore[who] += s->score;
          const DealResult result{who == 2 ? -1 : who, s->score};
          if (tally.deals % 2 == 0) {
            firstOfPair = result;
          } else if (result.score != firstOfPair.score ||
                     result.winner != (firstOfPair.winner < 0 ? -1 : 1 - firstOfPair.winner)) {
            ++tally.unmirroredTwins;
          }
          ++tally.deals;
          expectedDeal = s->deal % kDealsPerMatch + 1;
        }
        if (s->phase == Phase::Over && s->ev == StateEvent::End) {
          if (seat == 0) {
            ++tally.matches;
            EXPECT_EQ(s->deal, kDealsPerMatch);
            EXPECT_EQ(s->totals, matchScore);
            const int winner = matchScore[0] == matchScore[1] ? kWinnerDraw : matchScore[0] > matchScore[1] ? 0 : 1;
            EXPECT_EQ(s->winner, winner);
            matchScore = {};
          }
          if (tally.deals < deals) bot.client.Send(R"({"t":"again"})");
        }
      }
      const StateFrame& last = bot.client.Last();
      if (!(hidden && hider == seat) && !bot.pressAt && last.phase == Phase::Play && last.friendState == kFriendHere) {
        const int slot = FirstFit(last);
        if (slot >= 0) {
          bot.pressAt = d.Now() + 250 + static_cast<Millis>(bot.reaction.NextBits() % 500);
          bot.pressSlot = slot;
          bot.pressVer = last.ver;
        }
      }
    }
    // Every deal ends: a deal of two players who press what fits takes minutes at most.
    if (d.Now() - dealStart > 20 * 60 * 1000) {
      ADD_FAILURE() << "deal " << tally.deals + 1 << " of seed " << seed << " has not ended";
      break;
    }
    std::optional<Millis> next = d.room().NextWake();
    for (const Bot& bot : bots) {
      if (bot.pressAt && (!next || *bot.pressAt < *next)) next = bot.pressAt;
    }
    if (hiding) {
      const Millis change = hidden ? showAt : nextHide;
      if (!next || change < *next) next = change;
    }
    if (!next) {
      ADD_FAILURE() << "the room and both bots wait for each other";
      break;
    }
    d.AdvanceTo(*next);
    if (hiding && hidden && showAt == d.Now()) {
      bots[hider].client.Send(R"({"t":"away","on":false})");
      hidden = false;
      hider = 1 - hider;
      nextHide = d.Now() + 20000 + static_cast<Millis>(hides.NextBits() % 20000);
    } else if (hiding && !hidden && nextHide == d.Now()) {
      bots[hider].client.Send(R"({"t":"away","on":true})");
      hidden = true;
      showAt = d.Now() + 500 + static_cast<Millis>(hides.NextBits() % 5000);
    }
    // Presses due at the same time reach the room in either order, by role.
    int first = 0;
    if (bots[0].pressAt && bots[1].pressAt && *bots[0].pressAt == *bots[1].pressAt && *bots[0].pressAt == d.Now()) {
      first = static_cast<int>(order.NextBits() & 1) ^ ((dealsBegun - 1) % 2);
    }
    for (int i = 0; i < 2; ++i) {
      Bot& bot = bots[first ^ i];
      if (bot.pressAt && *bot.pressAt == d.Now()) {
        bot.client.Send(test::PlayText(bot.pressSlot, ++bot.seq, bot.pressVer));
        bot.pressAt.reset();
      }
    }
  }
  // After the last match nobody asks for another: the room ends five minutes on.
  d.Advance(kOverLimitMs);
  EXPECT_EQ(d.room().EndedHow(), RoomEnd::OverTimeout);
  EXPECT_EQ(test::Bye(bots[0].client.Next()), ByeReason::Timeout);
  return tally;
}

TEST(RoomMatch, NoFrameShowsACardThatIsNotOpenAndBothSeatsAreToldTheSameChangeMirrored) {
  Watch watch;
  const Tally t = PlayDeals(40, 3, &watch, true);
  EXPECT_EQ(t.deals, 40);
  EXPECT_EQ(t.matches, 8);
  EXPECT_GT(watch.frames, 1000);
  EXPECT_GT(t.stale, 0);         // the bots do race each other
  EXPECT_GT(watch.returns, 10);  // and hide and come back
}

TEST(RoomMatch, TenThousandDealsBetweenEqualBotsAllEndAndNeitherSeatIsFavoured) {
  const int deals = 10000;
  const Tally t = PlayDeals(deals, 11, nullptr);
  ASSERT_EQ(t.deals, deals);
  const double difference = 100.0 * std::abs(t.wins[0] - t.wins[1]) / deals;
  std::printf("seat 0 won %d, seat 1 won %d, %d draws: %.2f points apart; %d stale presses\n", t.wins[0], t.wins[1],
              t.wins[2], difference, t.stale);
  EXPECT_LE(difference, 1.0);
  // Stronger, and what makes the bound above meaningful (with the bots' times
  // drawn afresh for every deal the difference has a spread of about 0.65
  // points over 10,000 deals): each deal and its twin end mirrored.
  EXPECT_EQ(t.unmirroredTwins, 0);
}

}  // namespace
}  // namespace tq::room
