// Stalemates and the turn-up of centre cards: countdown, closed piles, final count.
#include <gtest/gtest.h>

#include "support/deal_scenario.h"

namespace tq::test {
namespace {

TEST(TurnUp, CountsDownThreeTwoOneInColumnElevenWithABeepEach) {
  HeadlessGame game;
  EndTitleAtOnce(game);
  std::string shown;
  for (int n = 0; n < 3; ++n) {
    game.hp.probeAt(kTurnUpStarts + 740 * n + 200, [&] { shown += game.row(3).substr(10, 2); });
  }
  game.runUntil(kLoopStarts);
  EXPECT_EQ(shown, " 3 2 1");
  EXPECT_EQ(game.row(3).substr(10, 2), "  ");
  std::vector<platform::Tick> expected = {kTurnUpStarts, kTurnUpStarts + 740, kTurnUpStarts + 1480,
                                          kTurnUpStarts + 2220};
  auto tone0 = game.log.ticks("beep", 0);
  std::vector<platform::Tick> last(tone0.end() - 4, tone0.end());
  EXPECT_EQ(last, expected);
  EXPECT_EQ(game.log.ticks("beep", 1).back(), kTurnUpStarts + 2220 + 120);
}

// Nobody can play, and the decks stand at the given draw indices.
struct Stuck {
  double playerIndex, computerIndex;
};

void MakeStuck(GameState& g, Stuck s) {
  for (auto* slots : {&g.PlayerSlots, &g.ComputerSlots}) {
    for (auto& slot : *slots) slot.code = 7;
  }
  g.RightPile = g.LeftPile = 1;
  g.PlayerDrawIndex = s.playerIndex;
  g.ComputerDrawIndex = s.computerIndex;
}

TEST(TurnUp, AUsedUpDeckClosesItsPileAndPlayGoesOnOnTheOther) {
  HeadlessGame game;
  EndTitleAtOnce(game);
  GameState& g = game.internals.state();
  const platform::Tick at = kLoopStarts + 1000;
  game.hp.probeAt(at, [&] { MakeStuck(g, {25, 20}); });
  game.runUntil(at + 2460 + 1);
  EXPECT_EQ(g.RightPile, 50);
  EXPECT_EQ(g.PlayerDrawIndex, 26);
  EXPECT_EQ(g.LeftPile, static_cast<int>(g.ComputerDeck[21]));
  EXPECT_EQ(g.ComputerDrawIndex, 21);
  EXPECT_EQ(g.FreshTurnUp, 0);  // consumed at the same poll: the timer restarted
  auto rows = game.rows();
  EXPECT_EQ(rows[0][18], ' ');
  EXPECT_EQ(rows[1][18], ' ');
  EXPECT_EQ(rows[1].substr(15, 1), g.RankLetters.substr(static_cast<int>(g.LeftPile) - 1, 1));
  // Two closing beeps: the deal goes on.
  EXPECT_EQ(game.log.ticks("beep", 1).back(), at + 2340);
}

TEST(TurnUp, BothDecksUsedUpEndTheDealWithTheFinalCountAndNoClosingBeeps) {
  HeadlessGame game;
  EndTitleAtOnce(game);
  GameState& g = game.internals.state();
  const platform::Tick at = kLoopStarts + 1000;
  game.hp.probeAt(at, [&] {
    MakeStuck(g, {28, 25});
    // The computer holds three open cards, the player one: the player wins by 2.
    for (int s = 0; s < 3; ++s) g.PlayerSlots[s] = OpenSlot{50, "", ""};
    g.ComputerSlots[3] = OpenSlot{50, "", ""};
  });
  game.runUntil(at + 2220 + 1000 - 1);
  EXPECT_EQ(g.RightPile + g.LeftPile, 100);
  EXPECT_EQ(g.PlayerDrawIndex, 26);
  EXPECT_EQ(g.ComputerDrawIndex, 26);
  EXPECT_EQ(g.DealScore, 2);
  // The player's win message with five beeps of tone 1 right after the countdown.
  auto tone1 = game.log.ticks("beep", 1);
  std::vector<platform::Tick> last(tone1.end() - 5, tone1.end());
  std::vector<platform::Tick> expected;
  for (int i = 0; i < 5; ++i) expected.push_back(at + 2220 + 120 * i);
  EXPECT_EQ(last, expected);
  EXPECT_EQ(game.log.ticks("beep", 0).back(), at + 1480);  // the last countdown beep
}

TEST(FindPlayable, OneSideWithACardThatFitsPreventsATurnUp) {
  HeadlessGame game;
  GameState& g = game.internals.state();
  g.RightPile = 5;
  g.LeftPile = 50;
  for (auto* slots : {&g.PlayerSlots, &g.ComputerSlots}) {
    for (auto& slot : *slots) slot.code = 9;
  }
  EXPECT_EQ(FindPlayable(g), std::make_pair(4, 4));
  g.ComputerSlots[2].code = 4.5;
  EXPECT_EQ(FindPlayable(g), std::make_pair(2, 4));
  g.ComputerSlots[2].code = 9;
  g.PlayerSlots[3].code = 6;
  EXPECT_EQ(FindPlayable(g), std::make_pair(4, 3));
  g.PlayerSlots[3].code = 50;  // an emptied slot never fits
  EXPECT_EQ(FindPlayable(g), std::make_pair(4, 4));
}

}  // namespace
}  // namespace tq::test
