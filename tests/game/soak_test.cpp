// Whole games: a player who always plays wins every level; and many seeds with
// random keys keep every rule of the field after every sleep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "support/deal_scenario.h"
#include "support/player_bot.h"

namespace tq::test {
namespace {

TEST(WholeGame, APlayerWhoAlwaysPlaysWinsFiveLevelsThenANewGameStarts) {
  HeadlessGame game;
  game.useSeed(12345);
  PlayerBot bot(game);
  const GameState& g = game.internals.state();
  std::vector<double> levels = {g.Level};
  std::vector<double> totalsAtLevelStart;
  game.hp.setAfterEverySleep([&] {
    bot.act();
    if (g.Level != levels.back()) {
      levels.push_back(g.Level);
      totalsAtLevelStart.push_back(g.TotalScore);
    }
  });
  game.runUntil(20 * 60 * 1000);
  ASSERT_GE(levels.size(), 7u) << ::testing::PrintToString(levels);
  EXPECT_EQ(std::vector<double>(levels.begin(), levels.begin() + 7),
            (std::vector<double>{0, 1, 2, 3, 4, 5, 1}));
  EXPECT_EQ(totalsAtLevelStart[0], 0);
  EXPECT_GT(totalsAtLevelStart[4], totalsAtLevelStart[3]);  // every won deal added its score
  EXPECT_EQ(totalsAtLevelStart[5], 0) << "the new game starts with a total of 0";
  int gameOvers = 0;
  for (const auto& e : game.log.events) {
    if (e.what == "put" && e.a == 4 && e.b == 0 && e.c == 'G') ++gameOvers;
  }
  EXPECT_GE(gameOvers, 1);
  EXPECT_EQ(game.log.ticks("seed").size(), 1u) << "seeded once per process";
}

// After every sleep: both decks hold every code once; open cards are cards of
// their deck already drawn, shown as their texts; indices and piles in range.
void CheckField(const GameState& g) {
  struct Side {
    const std::array<double, 26>& deck;
    const std::array<OpenSlot, 4>& slots;
    double index;
    const Text& suits;
  };
  for (const Side& side : {Side{g.PlayerDeck, g.PlayerSlots, g.PlayerDrawIndex, g.PlayerSuits},
                           Side{g.ComputerDeck, g.ComputerSlots, g.ComputerDrawIndex, g.ComputerSuits}}) {
    // Every code 1, 1.5, 2, ... 13.5 once (this runs after every poll of
    // thousands of games, hence no sorting).
    std::array<bool, 26> seen{};
    for (double code : side.deck) {
      const double p = (code - 1) * 2;
      const bool valid = p >= 0 && p <= 25 && p == static_cast<int>(p) && !seen[static_cast<int>(p)];
      ASSERT_TRUE(valid) << "deck code " << code << " out of range or twice";
      seen[static_cast<int>(p)] = true;
    }
    ASSERT_GE(side.index, -1);
    ASSERT_LE(side.index, 30);
    if (side.index < 4) continue;  // the open cards are dealt one by one until the first turn-up
    std::array<double, 4> open{};
    int opened = 0;
    for (const OpenSlot& s : side.slots) {
      if (s.code == EmptyMark) {
        ASSERT_TRUE(s.rank.empty() && s.suit.empty());
        continue;
      }
      ASSERT_EQ(std::find(open.begin(), open.begin() + opened, s.code), open.begin() + opened)
          << "a card open twice: " << s.code;
      open[opened++] = s.code;
      auto at = std::find(side.deck.begin(), side.deck.end(), s.code) - side.deck.begin();
      ASSERT_LE(at, side.index) << "an open card that was never drawn";
      ASSERT_EQ(s.rank, g.RankLetters.substr(static_cast<int>(s.code) - 1, 1));
    }
  }
  if (g.PlayerDrawIndex < 4) return;  // the piles get their first cards at the first turn-up
  for (double pile : {g.RightPile, g.LeftPile}) {
    ASSERT_TRUE(pile == EmptyMark || (pile >= 1 && pile <= 13 && pile == static_cast<int>(pile)))
        << pile;
  }
}

// What CheckField looks at; a field equal to the last one checked passes again.
bool SameField(const GameState& a, const GameState& b) {
  auto sameSlots = [](const std::array<OpenSlot, 4>& x, const std::array<OpenSlot, 4>& y) {
    for (int i = 0; i < 4; ++i) {
      if (x[i].code != y[i].code || x[i].rank != y[i].rank || x[i].suit != y[i].suit) return false;
    }
    return true;
  };
  return a.PlayerDeck == b.PlayerDeck && a.ComputerDeck == b.ComputerDeck &&
         a.PlayerDrawIndex == b.PlayerDrawIndex && a.ComputerDrawIndex == b.ComputerDrawIndex &&
         a.RightPile == b.RightPile && a.LeftPile == b.LeftPile && a.RankLetters == b.RankLetters &&
         sameSlots(a.PlayerSlots, b.PlayerSlots) && sameSlots(a.ComputerSlots, b.ComputerSlots);
}

bool InField(int c, int r) {
  return (r <= 1 && ((c >= 10 && c <= 13) || c == 15 || c == 18)) ||
         (r >= 2 && c >= 15 && c <= 18) || (r == 3 && (c == 10 || c == 11));
}

// Watches the puts of a deal: from the deal's clear until the first put outside
// the field, which must be the result message at (1, 1) after the deal ended.
class FieldWatch final : public GameObserver {
 public:
  FieldWatch(const GameState& g, EventLog& log) : g_(g), log_(log) {}
  // The deal's clear is the one right after the wait message, which ends in code 161.
  void onClear() override {
    log_.onClear();
    if (waitShown_) {
      inDeal_ = true;
      waitShown_ = false;
      ++deals;
    }
  }
  void onPut(int c, int r, std::uint8_t code) override {
    log_.onPut(c, r, code);
    if (code == 161 && c == 16 && r == 1) waitShown_ = true;
    if (!inDeal_ || InField(c, r)) return;
    inDeal_ = false;
    auto empty = [](const std::array<OpenSlot, 4>& slots) {
      return std::all_of(slots.begin(), slots.end(), [](const OpenSlot& s) { return s.rank.empty(); });
    };
    bool over = empty(g_.PlayerSlots) || empty(g_.ComputerSlots) || g_.RightPile + g_.LeftPile == 100;
    if (!(c == 1 && r == 1 && over)) strayPut = "column " + std::to_string(c) + " row " + std::to_string(r);
  }
  void onBeep(int tone) override { log_.onBeep(tone); }
  void onSeedFromClock() override { log_.onSeedFromClock(); }
  int deals = 0;
  std::string strayPut;

 private:
  const GameState& g_;
  EventLog& log_;
  bool inDeal_ = false;
  bool waitShown_ = false;
};

// The seeds and the virtual length of each game; the normal run takes a
// sample, the long soak sets TQ_SOAK_SEEDS=FROM-TO and TQ_SOAK_MS.
struct SoakRange {
  std::uint32_t from = 1, to = 60, ms = 180000;
};
SoakRange RangeFromEnvironment() {
  SoakRange r;
  if (const char* seeds = std::getenv("TQ_SOAK_SEEDS")) {
    unsigned from = 0, to = 0;
    if (std::sscanf(seeds, "%u-%u", &from, &to) == 2 && from <= to) r = {from, to, r.ms};
  }
  if (const char* ms = std::getenv("TQ_SOAK_MS")) r.ms = static_cast<std::uint32_t>(std::strtoul(ms, nullptr, 10));
  return r;
}

TEST(Soak, RandomKeysKeepTheFieldConsistent) {
  const SoakRange range = RangeFromEnvironment();
  const int vks[] = {'0', '1', '2', '3', '4', '5', '9', 'A', 0x20, 0x10, 0x14, 0x60, 0x61, 0x63,
                     0x25, 0x6D, 0xBD};
  int totalDeals = 0;
  long long sleeps = 0, fieldsChecked = 0;
  for (std::uint32_t seed = range.from; seed <= range.to; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // The pictures are read and decoded once for all seeds.
    HeadlessGame game(HeadlessGame::Defaults(), Keep::FilesAndPictures);
    game.useSeed(seed);
    FieldWatch watch(game.internals.state(), game.log);
    game.program->setObserver(&watch);
    std::mt19937 rng(seed);
    for (std::uint32_t t = 0; t < range.ms;) {
      std::uint32_t gap = rng() % 400, hold = 1 + rng() % 250;
      game.hp.holdKey(vks[rng() % std::size(vks)], t + gap, t + gap + hold);
      t += gap + hold;
    }
    bool failed = false;
    std::optional<GameState> checked;
    game.hp.setAfterEverySleep([&] {
      ++sleeps;
      if (failed || watch.deals == 0) return;
      const GameState& g = game.internals.state();
      if (checked && SameField(g, *checked)) return;
      ++fieldsChecked;
      CheckField(g);
      checked = g;
      if (::testing::Test::HasFatalFailure() || !watch.strayPut.empty()) failed = true;
    });
    game.runUntil(range.ms);
    EXPECT_EQ(watch.strayPut, "");
    ASSERT_FALSE(failed) << "seed " << seed;
    totalDeals += watch.deals;
  }
  // The games went through deals (at three minutes a game, several each).
  EXPECT_GT(totalDeals, static_cast<int>((range.to - range.from + 1) * (range.ms / 180000.0)));
  std::printf("soak: seeds %u to %u, %u ms of virtual time each, %d deals, %lld sleeps, %lld fields checked\n",
              range.from, range.to, range.ms, totalDeals, sleeps, fieldsChecked);
}

}  // namespace
}  // namespace tq::test
