// The rules over the GameState alone: the score, the winner, the levels, the decks and the keys.
#include <gtest/gtest.h>

#include <cmath>

#include "rules/rules.h"

namespace tq {
namespace {

// Slots holding `open` cards (a seven each) from slot 0, the rest emptied.
Slots OpenCards(int open) {
  Slots slots;
  for (int s = 0; s < kOpenSlots; ++s) {
    slots[s] = s < open ? OpenSlot{7, "7", "x"} : OpenSlot{EmptyMark, "", ""};
  }
  return slots;
}

TEST(DealScore, CardsStillHeldOrTheOpenCardsCounted) {
  struct Case {
    DealEnd how;
    double playerIndex, computerIndex;
    int playerOpen, computerOpen;
    double score;
    int winner;
  };
  const Case cases[] = {
      {DealEnd::PlayerWins, 20, 17, 0, 4, 12, 1},     // the computer holds 8 in its deck and 4 open
      {DealEnd::ComputerWins, 22, 28, 4, 0, -7, -1},  // the player holds 3 in its deck and 4 open
      {DealEnd::ComputerWins, 26, 29, 3, 0, -3, -1},  // a turn-up set the used-up index to 26
      {DealEnd::PlayerWins, 29, 29, 0, 0, 0, 1},      // a win by no cards is still a win
      {DealEnd::ComputerWins, 29, 29, 0, 0, 0, -1},
      {DealEnd::FinalCount, 26, 26, 1, 3, 2, 1},      // the computer has more open cards left
      {DealEnd::FinalCount, 26, 26, 2, 2, 0, 0},      // a draw
      {DealEnd::FinalCount, 26, 26, 4, 1, -3, -1},
      {DealEnd::FinalCount, 26, 26, 0, 4, 4, 1},
  };
  for (const Case& c : cases) {
    GameState g;
    g.PlayerDrawIndex = c.playerIndex;
    g.ComputerDrawIndex = c.computerIndex;
    g.PlayerSlots = OpenCards(c.playerOpen);
    g.ComputerSlots = OpenCards(c.computerOpen);
    g.DealScore = DealScore(g, c.how);
    EXPECT_EQ(g.DealScore, c.score) << "indices " << c.playerIndex << ", " << c.computerIndex;
    // A score of 0 is never -0, which would print with a minus sign.
    if (c.score == 0) {
      EXPECT_FALSE(std::signbit(g.DealScore));
    }
    EXPECT_EQ(Winner(g, c.how), c.winner) << "score " << g.DealScore;
  }
}

TEST(Levels, OnlyAPositiveScoreBelowTheLastLevelGoesOn) {
  struct Case {
    double level, score;
    bool goesOn;
  };
  const Case cases[] = {
      {1, 1, true}, {4, 12, true}, {kLevels, 12, false}, {3, 0, false}, {2, -3, false}, {kLevels, -1, false},
  };
  for (const Case& c : cases) {
    GameState g;
    g.Level = c.level;
    g.DealScore = c.score;
    EXPECT_EQ(NextLevelFollows(g), c.goesOn) << "level " << c.level << ", score " << c.score;
  }
  GameState last;
  last.Level = kLevels;
  EXPECT_EQ(MovePeriod(last), 500u);  // the fastest pace is the last level's
}

TEST(Decks, ADeckIsUsedUpPastItsLastCardAndTheDealEndsWhenBothPilesClose) {
  struct Case {
    double playerIndex, computerIndex;
    bool playerOut, computerOut;
  };
  const Case cases[] = {
      {3, 3, false, false},  // after the deal
      {25, 24, false, false},  // the last card is drawn, not yet past it
      {26, 25, true, false},
      {25, 30, false, true},
      {26, 26, true, true},
  };
  for (const Case& c : cases) {
    GameState g;
    g.PlayerDrawIndex = c.playerIndex;
    g.ComputerDrawIndex = c.computerIndex;
    EXPECT_EQ(DeckExhausted(g, Side::Player), c.playerOut) << c.playerIndex;
    EXPECT_EQ(DeckExhausted(g, Side::Computer), c.computerOut) << c.computerIndex;
  }
  struct Piles {
    double right, left;
    bool usedUp;
  };
  const Piles piles[] = {
      {EmptyMark, EmptyMark, true}, {EmptyMark, 13, false}, {1, EmptyMark, false}, {7, 7, false}};
  for (const Piles& p : piles) {
    GameState g;
    g.RightPile = p.right;
    g.LeftPile = p.left;
    EXPECT_EQ(DecksUsedUp(g), p.usedUp) << p.right << ", " << p.left;
  }
}

TEST(Keys, DigitsOneToFourSelectTheSlotsAndTheRestClampToTheEnds) {
  struct Case {
    const char* key;
    double slot;
  };
  const Case cases[] = {{"1", 0}, {"2", 1}, {"4", 3}, {"0", 0}, {"5", 3}, {"9", 3}, {"A", 0}, {" ", 0}};
  for (const Case& c : cases) EXPECT_EQ(SlotForKey(c.key), c.slot) << "key '" << c.key << "'";
}

TEST(Stalemate, OnlyWhenNeitherSideHasACardThatFits) {
  GameState g;
  g.RightPile = 5;
  g.LeftPile = EmptyMark;
  g.PlayerSlots = OpenCards(4);    // sevens fit neither pile
  g.ComputerSlots = OpenCards(2);
  EXPECT_TRUE(Stalemate(g));
  g.ComputerSlots[3].code = 6.5;   // a six fits the five
  EXPECT_FALSE(Stalemate(g));
  g.ComputerSlots[3].code = EmptyMark;
  g.PlayerSlots[0].code = 4;
  EXPECT_FALSE(Stalemate(g));
}

}  // namespace
}  // namespace tq
