// The rules for two seats: each seat's view, its pile choice and its plays judged, the mirror between the seats, the deal and its score.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "rules/friend_rules.h"
#include "rules/shuffle.h"

namespace tq {
namespace {

OpenSlot Card(CardCode code) { return OpenSlot{code, "x", "y"}; }
const OpenSlot kEmptied{EmptyMark, "", ""};

// A table with these piles (ranks) and open cards (codes; EmptyMark empties a slot).
FriendTable TableWith(double right, double left, std::array<CardCode, 4> seat0, std::array<CardCode, 4> seat1) {
  FriendTable t;
  t.state.RightPile = right;
  t.state.LeftPile = left;
  t.right = {right, 0};
  t.left = {left, 1};
  for (int s = 0; s < kOpenSlots; ++s) {
    t.state.PlayerSlots[s] = seat0[s] == EmptyMark ? kEmptied : Card(seat0[s]);
    t.state.ComputerSlots[s] = seat1[s] == EmptyMark ? kEmptied : Card(seat1[s]);
  }
  t.state.PlayerDrawIndex = 10;
  t.state.ComputerDrawIndex = 20;
  return t;
}

// The same table with the seats' places swapped: what seat 0 sees in `t` seat 1
// sees in the mirror.
FriendTable Mirror(const FriendTable& t) {
  FriendTable m = t;
  GameState& g = m.state;
  std::swap(g.PlayerDeck, g.ComputerDeck);
  std::swap(g.PlayerSlots, g.ComputerSlots);
  std::swap(g.PlayerDrawIndex, g.ComputerDrawIndex);
  std::swap(g.PlayerSuits, g.ComputerSuits);
  std::swap(g.RightPile, g.LeftPile);
  m.right = {t.left.code, 1 - t.left.owner};
  m.left = {t.right.code, 1 - t.right.owner};
  return m;
}

// A random table for the property checks: any ranks on the piles (or closed),
// any cards (or emptied slots), any draw indices, from a plain generator.
FriendTable RandomTable(std::uint32_t& seed) {
  auto next = [&seed](int n) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
  };
  auto card = [&] { return next(7) == 0 ? EmptyMark : 1 + next(26) / 2.0; };
  auto pile = [&] { return next(9) == 0 ? EmptyMark : 1.0 + next(13); };
  FriendTable t = TableWith(pile(), pile(), {card(), card(), card(), card()}, {card(), card(), card(), card()});
  t.right = {t.state.RightPile == EmptyMark ? EmptyMark : t.state.RightPile + next(2) / 2.0, next(2)};
  t.left = {t.state.LeftPile == EmptyMark ? EmptyMark : t.state.LeftPile + next(2) / 2.0, next(2)};
  t.state.PlayerDrawIndex = 3 + next(27);
  t.state.ComputerDrawIndex = 3 + next(27);
  return t;
}

TEST(FriendRules, CardNumbersAndPilesAsEachSeatNamesThem) {
  EXPECT_EQ(CardNumber(1), 2);      // the ace of suit 0
  EXPECT_EQ(CardNumber(13.5), 27);  // the king of suit 1
  EXPECT_EQ(CardNumber(7.5), 15);
  EXPECT_EQ(CardNumber(EmptyMark), 0);
  // Seat 0 sees the field as the player does; seat 1 sees it mirrored.
  EXPECT_EQ(StatePile(0, kViewRight), Pile::Right);
  EXPECT_EQ(StatePile(0, kViewLeft), Pile::Left);
  EXPECT_EQ(StatePile(1, kViewRight), Pile::Left);
  EXPECT_EQ(StatePile(1, kViewLeft), Pile::Right);
  for (int seat : {0, 1}) {
    for (int p : {kViewLeft, kViewRight}) EXPECT_EQ(ViewPile(seat, StatePile(seat, p)), p);
  }
}

TEST(FriendRules, EachSeatChoosesItsOwnRightPileFirst) {
  struct Case {
    double right, left, rank;
    Pile seat0, seat1;  // as the state names the pile
  };
  const Case cases[] = {
      {6, 8, 7, Pile::Right, Pile::Left},   // fits both by one step: each seat's own right pile
      {6, 9, 7, Pile::Right, Pile::Right},  // one pile only: the same for both
      {9, 6, 7, Pile::Left, Pile::Left},
      {13, 13, 1, Pile::Right, Pile::Left},   // the wrap onto both kings
      {13, 12, 1, Pile::Right, Pile::Right},  // the wrap, the only fit
      {13, 2, 1, Pile::Left, Pile::Left},     // a step onto the two beats the wrap onto the king
      // A step beats the wrap, whichever side the wrap is on.
      {1, 12, 13, Pile::Left, Pile::Left},
      {12, 1, 13, Pile::Right, Pile::Right},
      {7, 7, 7, Pile::None, Pile::None},  // equal ranks never fit
      {EmptyMark, EmptyMark, 1, Pile::None, Pile::None},
      {EmptyMark, 8, 7, Pile::Left, Pile::Left},  // a closed pile takes nothing
      {6, 8, EmptyMark, Pile::None, Pile::None},  // an emptied slot fits nothing
  };
  for (const Case& c : cases) {
    GameState g;
    g.RightPile = c.right;
    g.LeftPile = c.left;
    EXPECT_EQ(SeatChoosePile(g, 0, c.rank), c.seat0) << c.right << " " << c.left << " " << c.rank;
    EXPECT_EQ(SeatChoosePile(g, 1, c.rank), c.seat1) << c.right << " " << c.left << " " << c.rank;
  }
}

TEST(FriendRules, ASeatsViewShowsItsOwnCardsAsYouAndThePilesFromItsSide) {
  FriendTable t = TableWith(6, 9, {1, 2.5, EmptyMark, 13.5}, {4, 4.5, 5, 5.5});
  t.right = {6.5, 1};  // seat 1 played the six of suit 1 onto the right pile
  t.left = {9, 1};
  t.state.PlayerDrawIndex = 20;  // 5 left in its deck
  t.state.ComputerDrawIndex = 26;
  const SeatView v0 = ViewOf(t, 0);
  EXPECT_EQ(v0.you, (std::array<int, 4>{2, 5, 0, 27}));
  EXPECT_EQ(v0.opp, (std::array<int, 4>{8, 9, 10, 11}));
  EXPECT_EQ(v0.piles[kViewLeft].card, 18);
  EXPECT_EQ(v0.piles[kViewLeft].owner, 1);
  EXPECT_EQ(v0.piles[kViewRight].card, 13);
  EXPECT_EQ(v0.piles[kViewRight].owner, 1);
  EXPECT_EQ(v0.decks, (std::array<int, 2>{5, 0}));
  const SeatView v1 = ViewOf(t, 1);
  EXPECT_EQ(v1.you, v0.opp);
  EXPECT_EQ(v1.opp, v0.you);
  EXPECT_EQ(v1.piles[kViewRight].card, 18);  // seat 1's right pile is the state's left
  EXPECT_EQ(v1.piles[kViewRight].owner, 0);  // and the card on it its own
  EXPECT_EQ(v1.piles[kViewLeft].card, 13);
  EXPECT_EQ(v1.decks, (std::array<int, 2>{0, 5}));
  // A closed pile shows no card and no owner.
  t.right = {EmptyMark, 0};
  EXPECT_EQ(ViewOf(t, 1).piles[kViewLeft].card, 0);
  EXPECT_EQ(ViewOf(t, 1).piles[kViewLeft].owner, 0);
}

// The same table asked from both seats gives mirrored answers: every view,
// every pile choice, every first playable slot and every judgement.
TEST(FriendRules, TheSameTableAskedFromBothSeatsGivesMirroredAnswers) {
  std::uint32_t seed = 12345;
  for (int n = 0; n < 2000; ++n) {
    const FriendTable t = RandomTable(seed);
    const FriendTable m = Mirror(t);
    for (int seat : {0, 1}) {
      const int other = OtherSeat(seat);
      const SeatView a = ViewOf(t, seat);
      const SeatView b = ViewOf(m, other);
      ASSERT_EQ(a.you, b.you);
      ASSERT_EQ(a.opp, b.opp);
      ASSERT_EQ(a.decks, b.decks);
      for (int p : {kViewLeft, kViewRight}) {
        ASSERT_EQ(a.piles[p].card, b.piles[p].card);
        ASSERT_EQ(a.piles[p].owner, b.piles[p].owner);
      }
      ASSERT_EQ(FirstPlayable(t.state, seat), FirstPlayable(m.state, other));
      for (double rank = 1; rank <= 13; ++rank) {
        const Pile here = SeatChoosePile(t.state, seat, rank);
        const Pile there = SeatChoosePile(m.state, other, rank);
        ASSERT_EQ(here == Pile::None, there == Pile::None);
        if (here != Pile::None) {
          ASSERT_EQ(ViewPile(seat, here), ViewPile(other, there));
        }
      }
      const FriendTable later = RandomTable(seed);
      for (int slot = 0; slot < kOpenSlots; ++slot) {
        ASSERT_EQ(JudgePlay(later.state, RememberField(t.state), seat, slot),
                  JudgePlay(Mirror(later).state, RememberField(m.state), other, slot));
      }
    }
    // Fitting does not depend on the side: a stalemate is one for both.
    ASSERT_EQ(Stalemate(t.state), FirstPlayable(t.state, 0) == kNoSlot && FirstPlayable(t.state, 1) == kNoSlot);
  }
}

TEST(FriendRules, APlayIsJudgedInTheViewItsSeatSawThenAgainstTheTableNow) {
  struct Case {
    const char* what;
    double seenRight, seenLeft;
    CardCode seenCard;
    double nowRight, nowLeft;
    CardCode nowCard;
    PlayJudgement expected;
  };
  const Case cases[] = {
      {"fits then and now", 6, 9, 7, 6, 9, 7, PlayJudgement::Fits},
      {"fits now onto the other pile", 6, 9, 7, 3, 8, 7, PlayJudgement::Fits},
      {"fitted nothing then: wrong", 3, 9, 7, 3, 9, 7, PlayJudgement::Wrong},
      {"fitted nothing then, fits now: still wrong", 3, 9, 7, 6, 9, 7, PlayJudgement::Wrong},
      {"an emptied slot", 6, 9, EmptyMark, 6, 9, EmptyMark, PlayJudgement::Wrong},
      {"the friend covered the pile since", 6, 11, 7, 3, 11, 7, PlayJudgement::Stale},
      {"a turn-up closed the pile since", 6, 11, 7, EmptyMark, 11, 7, PlayJudgement::Stale},
      // The card was played (a press before) and the next one fits too: not that card.
      {"the card has gone", 6, 9, 7, 7, 9, 8, PlayJudgement::Stale},
      {"the card has gone, the slot emptied", 6, 9, 7, 7, 9, EmptyMark, PlayJudgement::Stale},
      // Same rank, other suit: another card.
      {"another card of the same rank", 6, 9, 7, 6, 9, 7.5, PlayJudgement::Stale},
  };
  for (const Case& c : cases) {
    for (int seat : {0, 1}) {
      // The seat's card in its slot 2, the other seat's slots of no matter.
      std::array<CardCode, 4> seen = {EmptyMark, 2, c.seenCard, 12};
      std::array<CardCode, 4> now = {EmptyMark, 2, c.nowCard, 12};
      const std::array<CardCode, 4> other = {1, 1, 1, 1};
      // Seat 1's view is the mirror: give it the piles from its side.
      FriendTable then = seat == 0 ? TableWith(c.seenRight, c.seenLeft, seen, other)
                                   : TableWith(c.seenLeft, c.seenRight, other, seen);
      FriendTable later = seat == 0 ? TableWith(c.nowRight, c.nowLeft, now, other)
                                    : TableWith(c.nowLeft, c.nowRight, other, now);
      EXPECT_EQ(JudgePlay(later.state, RememberField(then.state), seat, 2), c.expected)
          << c.what << ", seat " << seat;
    }
  }
}

TEST(FriendRules, APlayCoversThePileAndDrawsTheSeatsNextCard) {
  for (int seat : {0, 1}) {
    FriendTable t = TableWith(6, 8, {2, 3, 7.5, 4}, {2, 3, 7.5, 4});
    Deck& deck = seat == 0 ? t.state.PlayerDeck : t.state.ComputerDeck;
    double& drawIndex = seat == 0 ? t.state.PlayerDrawIndex : t.state.ComputerDrawIndex;
    Slots& slots = seat == 0 ? t.state.PlayerSlots : t.state.ComputerSlots;
    t.state.RankLetters = kRankLetters;
    drawIndex = 24;
    deck[25] = 11.5;
    // The seven fits both piles by one step: onto the seat's own right pile.
    PlayOutcome o = PlaySlot(t, seat, 2);
    const Pile right = StatePile(seat, kViewRight);
    EXPECT_EQ(o.pile, right);
    EXPECT_FALSE(o.playedOut);
    const PileTop& top = right == Pile::Right ? t.right : t.left;
    EXPECT_EQ(top.code, 7.5);
    EXPECT_EQ(top.owner, seat);
    EXPECT_EQ(right == Pile::Right ? t.state.RightPile : t.state.LeftPile, 7);
    EXPECT_EQ(slots[2].code, 11.5);  // the deck's last card
    EXPECT_EQ(slots[2].rank, "J");
    EXPECT_EQ(drawIndex, 25);
    // With the deck used up the slot empties; the last open card played wins the deal.
    slots = {kEmptied, kEmptied, Card(8), kEmptied};
    o = PlaySlot(t, seat, 2);
    EXPECT_TRUE(o.playedOut);
    EXPECT_EQ(slots[2].code, EmptyMark);
    EXPECT_EQ(drawIndex, 26);
  }
}

TEST(FriendRules, TurnUpsTakeEachSeatsNextCardOntoItsOwnRightPileAndCloseUsedUpDecks) {
  struct Case {
    double index0, index1;
    double right, left;  // the piles' ranks after
    double after0, after1;
    bool ended;
  };
  const Case cases[] = {
      {3, 3, 5, 9, 4, 4, false},  // the first turn-up of a deal
      {25, 12, EmptyMark, 9, 26, 13, false},  // seat 0's deck used up: its pile closes
      {27, 25, EmptyMark, EmptyMark, 26, 26, true},  // both: the final count
  };
  for (const Case& c : cases) {
    FriendTable t = TableWith(2, 2, {1, 1, 1, 1}, {1, 1, 1, 1});
    t.state.PlayerDeck.fill(5.5);
    t.state.ComputerDeck.fill(9);
    t.state.PlayerDrawIndex = c.index0;
    t.state.ComputerDrawIndex = c.index1;
    EXPECT_EQ(FriendTurnUp(t), c.ended);
    EXPECT_EQ(t.state.RightPile, c.right);
    EXPECT_EQ(t.state.LeftPile, c.left);
    EXPECT_EQ(t.state.PlayerDrawIndex, c.after0);
    EXPECT_EQ(t.state.ComputerDrawIndex, c.after1);
    // The whole card, its seat's: seat 0 sees it on its right pile, seat 1 on its right too.
    if (c.right != EmptyMark) {
      EXPECT_EQ(t.right.code, 5.5);
      EXPECT_EQ(ViewOf(t, 0).piles[kViewRight].owner, 0);
    }
    if (c.left != EmptyMark) {
      EXPECT_EQ(ViewOf(t, 1).piles[kViewRight].owner, 0);
    }
    if (c.right == EmptyMark) {
      EXPECT_EQ(ViewOf(t, 0).piles[kViewRight].card, 0);
    }
  }
}

TEST(FriendRules, TheDealIsTheGamesShuffleOfBothDecksWithFourOpenCardsASeat) {
  std::uint32_t seed = 99;
  std::vector<double> numbers;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    numbers.push_back((seed >> 8) / 16777216.0);
    return numbers.back();
  };
  FriendTable t;
  t.right = {7, 1};
  DealFriendCards(t, next);
  ASSERT_EQ(numbers.size(), 2u * kDeckCards);  // one number a card, nothing more
  // The same numbers through the game's shuffle give the same decks.
  Deck player{}, computer{};
  std::array<double, kDeckCards> flags{};
  std::size_t i = 0;
  ShuffleCards(player, flags, 1, [&] { return numbers[i++]; });
  ShuffleCards(computer, flags, 0, [&] { return numbers[i++]; });
  EXPECT_EQ(t.state.PlayerDeck, player);
  EXPECT_EQ(t.state.ComputerDeck, computer);
  EXPECT_EQ(t.state.TakenFlags, flags);
  EXPECT_TRUE(std::all_of(flags.begin(), flags.end(), [](double f) { return f == 0; }));
  for (int seat : {0, 1}) {
    const GameState& g = t.state;
    const Deck& deck = seat == 0 ? g.PlayerDeck : g.ComputerDeck;
    const Slots& slots = seat == 0 ? g.PlayerSlots : g.ComputerSlots;
    for (int s = 0; s < kOpenSlots; ++s) {
      EXPECT_EQ(slots[s].code, deck[s]);
      EXPECT_EQ(slots[s].rank, RankText(g, deck[s]));
    }
    EXPECT_EQ(seat == 0 ? g.PlayerDrawIndex : g.ComputerDrawIndex, 3);
    EXPECT_EQ(DeckLeft(g, seat), 22);
  }
  // Nothing on the piles until the first turn-up.
  EXPECT_EQ(t.state.RightPile, EmptyMark);
  EXPECT_EQ(t.state.LeftPile, EmptyMark);
  EXPECT_EQ(ViewOf(t, 0).piles[kViewLeft].card, 0);
  EXPECT_EQ(ViewOf(t, 0).piles[kViewRight].card, 0);
}

TEST(FriendRules, TheDealIsScoredAsTheGameScoresItForEitherSeat) {
  struct Case {
    FriendEnd how;
    int seat;
    double index0, index1;
    int open0, open1;
    int winner, score;
  };
  const Case cases[] = {
      {FriendEnd::PlayedOut, 0, 29, 17, 0, 4, 0, 12},  // seat 1 holds 8 in its deck and 4 open
      {FriendEnd::PlayedOut, 1, 22, 29, 4, 0, 1, 7},
      {FriendEnd::PlayedOut, 1, 26, 29, 3, 0, 1, 3},  // a turn-up set seat 0's used-up index to 26
      {FriendEnd::WalkOver, 0, 12, 3, 4, 4, 0, 26},   // the friend left before playing a card
      {FriendEnd::WalkOver, 1, 20, 9, 4, 4, 1, 9},
      {FriendEnd::FinalCount, 0, 26, 26, 1, 3, 0, 2},  // fewer open cards win
      {FriendEnd::FinalCount, 0, 26, 26, 4, 1, 1, 3},
      {FriendEnd::FinalCount, 0, 26, 26, 2, 2, -1, 0},  // a draw adds nothing
  };
  for (const Case& c : cases) {
    FriendTable t = TableWith(EmptyMark, EmptyMark, {1, 1, 1, 1}, {1, 1, 1, 1});
    for (int s = 0; s < kOpenSlots; ++s) {
      if (s >= c.open0) t.state.PlayerSlots[s] = kEmptied;
      if (s >= c.open1) t.state.ComputerSlots[s] = kEmptied;
    }
    t.state.PlayerDrawIndex = c.index0;
    t.state.ComputerDrawIndex = c.index1;
    const DealResult r = FriendDealResult(t.state, c.how, c.seat);
    EXPECT_EQ(r.winner, c.winner) << c.index0 << " " << c.index1;
    EXPECT_EQ(r.score, c.score) << c.index0 << " " << c.index1;
  }
}

}  // namespace
}  // namespace tq
