// The play loop: the player's keys and the computer's pace, on the virtual clock.
#include <gtest/gtest.h>

#include "runtime/numeric.h"
#include "support/deal_scenario.h"

namespace tq::test {
namespace {

// Makes the player's slot s the only one of the player's that fits (the right
// pile, by one step); the computer keeps one card that fits the left pile, so
// that no stalemate turn-up interferes.
void LetOnlyPlayerSlotFit(GameState& g, int s) {
  g.RightPile = FloorInt(g.PlayerSlots[s].code) + 1;
  g.LeftPile = FloorInt(g.ComputerSlots[0].code) + 1;
  for (int o = 1; o < 4; ++o) g.ComputerSlots[o].code = 50;
  for (int o = 0; o < 4; ++o) {
    if (o != s) g.PlayerSlots[o].code = 50;
  }
}

TEST(PlayerKeys, HoldingAKeyPlaysOnce) {
  HeadlessGame game;
  EndTitleAtOnce(game);
  GameState& g = game.internals.state();
  game.hp.probeAt(kLoopStarts + 1, [&] { LetOnlyPlayerSlotFit(g, 0); });
  game.hp.holdKey(SlotKey(0), kLoopStarts + 100, kLoopStarts + 600);
  double card = 0;
  game.hp.probeAt(kLoopStarts + 99, [&] { card = g.PlayerSlots[0].code; });
  game.runUntil(kLoopStarts + 1000);
  EXPECT_EQ(g.PlayerDrawIndex, 5);  // one card played, one drawn
  EXPECT_EQ(g.RightPile, FloorInt(card));
  EXPECT_EQ(g.SelectedSlot, 0);
  EXPECT_EQ(g.KeyLatch, -1);
  EXPECT_EQ(game.log.ticks("beep", 0).back(), kLoopStarts + 100);
}

TEST(PlayerKeys, ASecondKeyBeforeAllAreUpDoesNothingThenActsAfterRelease) {
  HeadlessGame game;
  EndTitleAtOnce(game);
  GameState& g = game.internals.state();
  game.hp.probeAt(kLoopStarts + 1, [&] {
    LetOnlyPlayerSlotFit(g, 1);  // slot 1 fits, slot 0 does not
    g.PlayerSlots[0].code = 50;
  });
  game.hp.holdKey(SlotKey(0), kLoopStarts + 100, kLoopStarts + 300);  // a wrong key
  game.hp.holdKey(SlotKey(1), kLoopStarts + 200, kLoopStarts + 400);  // while 1 is held
  game.hp.probeAt(kLoopStarts + 450, [&] { EXPECT_EQ(g.PlayerDrawIndex, 4); });
  game.hp.holdKey(SlotKey(1), kLoopStarts + 500, kLoopStarts + 520);
  game.runUntil(kLoopStarts + 700);  // past the move's beep, after which the slot refills
  EXPECT_EQ(g.PlayerDrawIndex, 5);
  EXPECT_EQ(g.SelectedSlot, 1);
}

TEST(PlayerKeys, KeyTextsSelectSlots) {
  struct Case {
    const char* key;
    double slot;
  };
  const Case cases[] = {{"1", 0}, {"2", 1}, {"3", 2}, {"4", 3}, {"0", 0}, {"A", 0},
                        {"-", 0}, {".", 0}, {"5", 3}, {"9", 3}, {"&", 0}};
  HeadlessGame game;
  game.hp.run([&] {
    game.internals.StartUp();
    GameState& g = game.internals.state();
    for (auto& s : g.PlayerSlots) s.code = 50;  // nothing fits: only the selection changes
    for (const auto& c : cases) {
      game.internals.PlayerMove(c.key);
      EXPECT_EQ(g.SelectedSlot, c.slot) << c.key;
      EXPECT_EQ(g.KeyLatch, c.slot) << c.key;
    }
  });
}

TEST(PlayerKeys, AKeyHeldWhenTheFirstDealBeginsIsIgnoredUntilReleased) {
  HeadlessGame game;
  GameState& g = game.internals.state();
  // '1' ends the title and stays held into the deal.
  game.hp.holdKey(SlotKey(0), kTitleEnds, kLoopStarts + 300);
  game.hp.probeAt(kLoopStarts + 1, [&] { LetOnlyPlayerSlotFit(g, 0); });
  game.hp.probeAt(kLoopStarts + 299, [&] { EXPECT_EQ(g.PlayerDrawIndex, 4); });
  game.hp.holdKey(SlotKey(0), kLoopStarts + 400, kLoopStarts + 410);
  game.runUntil(kLoopStarts + 600);
  EXPECT_EQ(g.PlayerDrawIndex, 5);
}

TEST(PlayerMove, BlanksTheSlotShowsTheCardOnThePileThenBeepsAndRefills) {
  HeadlessGame game;
  EndTitleAtOnce(game);
  GameState& g = game.internals.state();
  OpenSlot before;
  game.hp.probeAt(kLoopStarts + 1, [&] {
    LetOnlyPlayerSlotFit(g, 2);
    before = g.PlayerSlots[2];
  });
  game.hp.holdKey(SlotKey(2), kLoopStarts + 100, kLoopStarts + 105);
  // During the beep the slot is blank and the card lies on the right pile.
  game.hp.probeAt(kLoopStarts + 150, [&] {
    auto rows = game.rows();
    EXPECT_EQ(rows[2].substr(17, 1), " ");
    EXPECT_EQ(rows[3].substr(17, 1), " ");
    EXPECT_EQ(rows[0].substr(18, 1), before.suit);
    EXPECT_EQ(rows[1].substr(18, 1), before.rank);
  });
  game.runUntil(kLoopStarts + 300);
  auto rows = game.rows();
  EXPECT_EQ(rows[2].substr(17, 1), g.PlayerSlots[2].suit);
  EXPECT_EQ(rows[3].substr(17, 1), g.PlayerSlots[2].rank);
  EXPECT_EQ(g.PlayerSlots[2].code, g.PlayerDeck[5]);
}

// --- the computer's pace ------------------------------------------------------

// The computer's moves are its beeps of tone 1 after the loop began.
std::vector<platform::Tick> ComputerMoves(const HeadlessGame& game) {
  std::vector<platform::Tick> moves;
  for (platform::Tick t : game.log.ticks("beep", 1)) {
    if (t > kLoopStarts) moves.push_back(t);
  }
  return moves;
}

// A first deal in which the computer can play its first card and the next one.
std::uint32_t ComputerCanPlaySeed() {
  static const std::uint32_t seed = FindSeed([](const GameState& g) { return FindPlayable(g).first < 4; });
  return seed;
}

TEST(ComputerPace, FirstMoveComesTwoPeriodsAfterTheFirstTurnUpAtEachLevel) {
  for (double level : {1.0, 2.0, 4.0, 5.0}) {
    SCOPED_TRACE(level);
    HeadlessGame game;
    game.useSeed(ComputerCanPlaySeed());
    EndTitleAtOnce(game);
    // The level only sets the period; set it before the loop's first test.
    game.hp.probeAt(kLoopStarts, [&] { game.internals.state().Level = level; });
    std::uint32_t period = static_cast<std::uint32_t>(5500 - 1000 * level);
    game.runUntil(kLoopStarts + 2 * period + 1);
    ASSERT_FALSE(ComputerMoves(game).empty());
    // The first poll at or after two periods: polls are 5 ms apart from the loop's start.
    EXPECT_EQ(ComputerMoves(game).front(), kLoopStarts + 2 * period);
  }
}

TEST(ComputerPace, AWrongKeyInTheFirstPeriodStartsTheNextPeriodAtOnce) {
  HeadlessGame game;
  game.useSeed(ComputerCanPlaySeed());
  EndTitleAtOnce(game);
  GameState& g = game.internals.state();
  // One player slot that fits nothing; the computer's cards stay as dealt.
  game.hp.probeAt(kLoopStarts + 500, [&] { g.PlayerSlots[3].code = 50; });
  game.hp.holdKey(SlotKey(3), 1000 + kLoopStarts, 1000 + kLoopStarts + 5);
  game.runUntil(kLoopStarts + 1000 + 4500 + 10);
  ASSERT_FALSE(ComputerMoves(game).empty());
  EXPECT_EQ(ComputerMoves(game).front(), kLoopStarts + 1000 + 4500);
}

TEST(ComputerPace, AWrongKeyLaterInTheDealMakesTheComputerMoveAtOnce) {
  HeadlessGame game;
  game.useSeed(ComputerCanPlaySeed());
  EndTitleAtOnce(game);
  GameState& g = game.internals.state();
  const platform::Tick later = kLoopStarts + 4500 + 1000;  // inside the second period
  game.hp.probeAt(later - 10, [&] {
    g.PlayerSlots[0].code = 50;  // a key for a slot that fits nothing
  });
  game.hp.holdKey(SlotKey(0), later, later + 5);
  game.runUntil(later + 50);
  ASSERT_EQ(ComputerMoves(game).size(), 1u);
  EXPECT_EQ(ComputerMoves(game).front(), later);
}

TEST(ComputerPace, AfterAStalemateTurnUpTheNextMoveIsOneFullPeriodLater) {
  HeadlessGame game;
  EndTitleAtOnce(game);
  GameState& g = game.internals.state();
  const platform::Tick stuck = kLoopStarts + 4500 + 2000;
  // Nobody can play: piles far from every open card.
  game.hp.probeAt(stuck, [&] {
    for (auto* slots : {&g.PlayerSlots, &g.ComputerSlots}) {
      for (auto& s : *slots) s.code = 7;
    }
    g.RightPile = g.LeftPile = 1;
    // The next turn-up lays cards that the computer can play.
    g.ComputerDeck[5] = 6;
    g.PlayerDeck[5] = 9;
  });
  // The stalemate is found at the poll at `stuck`; countdown 3 x 740 and the
  // closing beeps 240: the turn-up ends 2460 ms later.
  const platform::Tick turnUpEnds = stuck + 2460;
  game.runUntil(turnUpEnds + 4500 + 20);
  EXPECT_EQ(g.LeftPile == 7 || g.RightPile == 7, true);  // the computer played a 7
  ASSERT_EQ(ComputerMoves(game).back(), turnUpEnds + 4500);
  EXPECT_EQ(g.FreshTurnUp, 0);
}

TEST(ComputerMove, TakesTheLowestSlotThatFitsAndPrefersTheRightPile) {
  HeadlessGame game;
  EndTitleAtOnce(game);
  GameState& g = game.internals.state();
  game.hp.probeAt(kLoopStarts + 1, [&] {
    // Slot 0 fits nothing, slots 1 and 2 fit, slot 1 fits both piles by one step.
    g.ComputerSlots[0].code = 10;
    g.ComputerSlots[1].code = 5.5;
    g.ComputerSlots[2].code = 4;
    g.RightPile = 6;
    g.LeftPile = 4;
  });
  game.runUntil(kLoopStarts + 9000 + 121);  // the move and its beep
  EXPECT_EQ(g.RightPile, 5);
  EXPECT_EQ(g.LeftPile, 4);
  EXPECT_EQ(g.ComputerDrawIndex, 5);
  EXPECT_EQ(g.ComputerSlots[1].code, g.ComputerDeck[5]);
  EXPECT_EQ(g.ComputerSlots[2].code, 4);
}

TEST(ComputerPace, MovePeriodByLevel) {
  HeadlessGame game;
  const std::uint32_t expected[] = {4500, 3500, 2500, 1500, 500};
  for (int level = 1; level <= 5; ++level) {
    game.internals.state().Level = level;
    EXPECT_EQ(MovePeriod(game.program->state()), expected[level - 1]);
  }
}

TEST(ComputerPace, TheTimerSurvivesTheTickCountWrapping) {
  // The same deal with the clock starting just below 2^32 wraps during the deal.
  auto options = HeadlessGame::Defaults();
  options.startTick = 0xFFFFFFFFu - 8000;
  HeadlessGame game(options);
  game.useSeed(ComputerCanPlaySeed());
  game.hp.setKeyOrigin(options.startTick);
  game.hp.holdKey(0x20, kTitleEnds, kTitleEnds + 5);
  game.runUntil(options.startTick + kLoopStarts + 9001);
  std::vector<platform::Tick> moves;
  for (platform::Tick t : game.log.ticks("beep", 1)) {
    if (static_cast<std::uint32_t>(t - options.startTick) > kLoopStarts) moves.push_back(t);
  }
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(static_cast<std::uint32_t>(moves[0] - options.startTick), kLoopStarts + 9000);
}

}  // namespace
}  // namespace tq::test
