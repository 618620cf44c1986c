// Cards, deck and deal: the shuffle, the pile rule, the level screen and the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "rules/rules.h"
#include "rules/shuffle.h"
#include "support/deal_scenario.h"

namespace tq::test {
namespace {

std::vector<double> AllCodes() {
  std::vector<double> codes;
  for (int p = 0; p < 26; ++p) codes.push_back(p / 2.0 + 1);
  return codes;
}

// The glyph of a card's suit among a side's two suit codes: its half is the second.
std::string SuitGlyph(const std::array<int, 2>& suits, double code) {
  return std::string(1, static_cast<char>(suits[code != static_cast<int>(code) ? 1 : 0]));
}

std::vector<double> Sorted(const std::array<double, 26>& deck) {
  std::vector<double> v(deck.begin(), deck.end());
  std::sort(v.begin(), v.end());
  return v;
}

TEST(Shuffle, RandomUnitAlwaysZeroStepsThroughThePlacesAndWrapsToZero) {
  std::array<double, 26> deck{}, flags{};
  ShuffleCards(deck, flags, 1, [] { return 0.0; });
  for (int i = 0; i < 25; ++i) EXPECT_EQ(deck[i], (i + 1) / 2.0 + 1) << i;
  EXPECT_EQ(deck[25], 1);  // the cursor overshoots to 26, becomes 0, and place 0 is free
  EXPECT_TRUE(std::all_of(flags.begin(), flags.end(), [](double f) { return f == 1; }));
}

TEST(Shuffle, ACursorThatReachesThirtyOneGoesOnFromPlaceZero) {
  // Places 1..24 with jumps of 0, then a jump of 7 from 24 reaches 31.
  std::vector<double> units(24, 0.0);
  units.push_back(7.0 / 8);  // 31, then 32 -> 0
  units.push_back(0.0);
  std::size_t next = 0;
  std::array<double, 26> deck{}, flags{};
  ShuffleCards(deck, flags, 1, [&] { return units[next++]; });
  EXPECT_EQ(deck[24], 1) << "place 0, not place 6";
  EXPECT_EQ(deck[25], 13.5);  // place 25, the last free one
  EXPECT_EQ(next, 26u);       // one random number per card
}

TEST(Shuffle, EveryDeckHoldsEveryCodeOnceAndTheFlagsAreClearedAfterTheDeal) {
  for (std::uint32_t seed : {1u, 2u, 77u, 4242u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(seed);
    HeadlessGame game;
    game.useSeed(seed);
    EndTitleAtOnce(game);
    game.runUntil(kDealStarts + 1);
    const GameState& g = game.internals.state();
    EXPECT_EQ(Sorted(g.PlayerDeck), AllCodes());
    EXPECT_EQ(Sorted(g.ComputerDeck), AllCodes());
    EXPECT_NE(g.PlayerDeck, g.ComputerDeck);
    EXPECT_TRUE(std::all_of(g.TakenFlags.begin(), g.TakenFlags.end(), [](double f) { return f == 0; }));
  }
}

TEST(ChoosePile, OneStepBeatsTheWrapAndRightBeatsLeft) {
  struct Case {
    double rank, right, left;
    Pile pile;
  };
  const Case cases[] = {
      {1, 13, 50, Pile::Right},  // ace on king by the wrap
      {1, 50, 2, Pile::Left},    // ace on two
      {1, 2, 2, Pile::Right},    // fits both by one step: right
      {1, 13, 2, Pile::Left},    // right only by the wrap, left by one step: left
      {13, 1, 12, Pile::Left},   // the same from the king's side
      {13, 1, 50, Pile::Right},
      {1, 50, 13, Pile::Left},   // the wrap onto the left pile, the right one closed
      {13, 5, 1, Pile::Left},    // a king on a left ace, the right pile no fit
      {7, 7, 50, Pile::None},    // equal ranks and a closed pile never fit
      {7, 6, 8, Pile::Right},
      {7, 9, 8, Pile::Left},
      {50, 49, 51, Pile::Right},  // the arithmetic alone; empty slots never meet real piles
      {50, 6, 6, Pile::None},
      {12, 50, 50, Pile::None},
  };
  HeadlessGame game;
  GameState& g = game.internals.state();
  for (const auto& c : cases) {
    g.RightPile = c.right;
    g.LeftPile = c.left;
    EXPECT_EQ(ChoosePile(g, c.rank), c.pile)
        << c.rank << " on right " << c.right << ", left " << c.left;
  }
}

TEST(Deal, LevelScreenWaitMessageAndPlayingField) {
  HeadlessGame game;
  EndTitleAtOnce(game);
  game.hp.probeAt(kTitleEnds + 130, [&] {
    EXPECT_EQ(game.row(1), "  LEVEL 1           ");
    EXPECT_EQ(game.row(2), "  GAME START        ");
  });
  game.hp.probeAt(kDealStarts - 1, [&] { EXPECT_EQ(game.row(1), "  LEVEL 1           "); });
  game.runUntil(kLoopStarts + 1);
  const GameState& g = game.internals.state();
  EXPECT_EQ(g.PlayerDrawIndex, 4);
  EXPECT_EQ(g.ComputerDrawIndex, 4);
  EXPECT_EQ(g.FreshTurnUp, 1);
  // The field shows exactly what the slots and piles hold.
  auto rows = game.rows();
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(rows[0].substr(10 + s, 1), g.ComputerSlots[s].suit);
    EXPECT_EQ(rows[1].substr(10 + s, 1), g.ComputerSlots[s].rank);
    EXPECT_EQ(rows[2].substr(15 + s, 1), g.PlayerSlots[s].suit);
    EXPECT_EQ(rows[3].substr(15 + s, 1), g.PlayerSlots[s].rank);
    EXPECT_EQ(g.PlayerSlots[s].code, g.PlayerDeck[s]);
    EXPECT_EQ(g.ComputerSlots[s].code, g.ComputerDeck[s]);
  }
  EXPECT_EQ(rows[1].substr(18, 1), g.RankLetters.substr(static_cast<int>(g.RightPile) - 1, 1));
  EXPECT_EQ(rows[1].substr(15, 1), g.RankLetters.substr(static_cast<int>(g.LeftPile) - 1, 1));
  EXPECT_EQ(g.RightPile, static_cast<int>(g.PlayerDeck[4]));
  EXPECT_EQ(g.LeftPile, static_cast<int>(g.ComputerDeck[4]));
  // Each pile's card in its side's suits: the player's on the right, the computer's on the left.
  EXPECT_EQ(rows[0].substr(18, 1), SuitGlyph(kPlayerSuitCodes, g.PlayerDeck[4]));
  EXPECT_EQ(rows[0].substr(15, 1), SuitGlyph(kComputerSuitCodes, g.ComputerDeck[4]));
  // Everything else blank.
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 20; ++c) {
      bool field = (r < 2 && ((c >= 10 && c <= 13) || c == 15 || c == 18)) ||
                   (r >= 2 && c >= 15 && c <= 18);
      if (!field) {
        EXPECT_EQ(rows[r][c], ' ') << "row " << r << " column " << c;
      }
    }
  }
}

TEST(Deal, WaitMessageInKatakanaDuringTheShuffle) {
  HeadlessGame game;
  EndTitleAtOnce(game);
  game.runUntil(kDealStarts + 1);
  // The shuffle takes no time, so the message is drawn and cleared at one tick.
  std::string shown;
  for (const auto& e : game.log.events) {
    if (e.what == "put" && e.tick == kDealStarts && e.b == 1) {
      EXPECT_EQ(e.a, 2 + static_cast<int>(shown.size()));
      shown.push_back(static_cast<char>(e.c));
    }
  }
  const std::string wait = {'\xBC', '\xCA', '\xDE', '\xD7', '\xB8', ' ', '\xB5', '\xCF',
                            '\xC1', '\xB8', '\xC0', '\xDE', '\xBB', '\xB2', '\xA1'};
  EXPECT_EQ(shown, wait) << Printable(shown);
}

TEST(Deal, CardTexts) {
  HeadlessGame game;
  GameState& g = game.internals.state();
  g.RankLetters = "A23456789TJQK";
  g.PlayerSuits = "\xE8\xEB";
  EXPECT_EQ(RankText(g, 13.5), "K");
  EXPECT_EQ(SuitText(13.5, g.PlayerSuits), "\xEB");
  EXPECT_EQ(RankText(g, 1), "A");
  EXPECT_EQ(SuitText(1, g.PlayerSuits), "\xE8");
  EXPECT_EQ(RankText(g, 10.5), "T");
}

}  // namespace
}  // namespace tq::test
