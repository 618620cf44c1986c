// The rules of a deal between two people, each seat asked from its own side of one GameState.
#include "rules/friend_rules.h"

#include "rules/shuffle.h"
#include "runtime/numeric.h"
#include "runtime/text.h"

namespace tq {

namespace {

Slots& SlotsOf(GameState& g, int seat) { return seat == 0 ? g.PlayerSlots : g.ComputerSlots; }
const Slots& SlotsOf(const GameState& g, int seat) { return seat == 0 ? g.PlayerSlots : g.ComputerSlots; }
const Deck& DeckOf(const GameState& g, int seat) { return seat == 0 ? g.PlayerDeck : g.ComputerDeck; }
double& DrawIndexOf(GameState& g, int seat) { return seat == 0 ? g.PlayerDrawIndex : g.ComputerDrawIndex; }
double DrawIndexOf(const GameState& g, int seat) { return seat == 0 ? g.PlayerDrawIndex : g.ComputerDrawIndex; }
const Text& SuitsOf(const GameState& g, int seat) { return seat == 0 ? g.PlayerSuits : g.ComputerSuits; }
Side SideOf(int seat) { return seat == 0 ? Side::Player : Side::Computer; }

// ChoosePile over piles given as the seat sees them: its right pile first.
Pile ChooseFrom(double rightPile, double leftPile, double rank) {
  GameState piles;
  piles.RightPile = rightPile;
  piles.LeftPile = leftPile;
  return ChoosePile(piles, rank);
}

// The pile a rank goes onto with the state's piles as they were, asked from a seat's side.
Pile SeatChooseFrom(double rightPile, double leftPile, int seat, double rank) {
  if (seat == 0) return ChooseFrom(rightPile, leftPile, rank);
  // Seat 1's right pile is the state's left one: ask with them swapped, and swap the answer back.
  switch (ChooseFrom(leftPile, rightPile, rank)) {
    case Pile::Right:
      return Pile::Left;
    case Pile::Left:
      return Pile::Right;
    case Pile::None:
      break;
  }
  return Pile::None;
}

OpenSlot SlotFor(const GameState& g, int seat, double card) {
  return OpenSlot{card, RankText(g, card), SuitText(card, SuitsOf(g, seat))};
}

}  // namespace

int CardNumber(CardCode code) { return code == EmptyMark ? 0 : static_cast<int>(2 * code); }

Pile StatePile(int seat, int viewPile) {
  const bool right = viewPile == kViewRight;
  return (right == (seat == 0)) ? Pile::Right : Pile::Left;
}

int ViewPile(int seat, Pile statePile) {
  const bool right = statePile == Pile::Right;
  return (right == (seat == 0)) ? kViewRight : kViewLeft;
}

int DeckLeft(const GameState& g, int seat) {
  const double left = kDeckCards - 1 - DrawIndexOf(g, seat);
  return left > 0 ? static_cast<int>(left) : 0;
}

SeatView ViewOf(const FriendTable& t, int seat) {
  SeatView v;
  const GameState& g = t.state;
  for (int s = 0; s < kOpenSlots; ++s) {
    v.you[s] = CardNumber(SlotsOf(g, seat)[s].code);
    v.opp[s] = CardNumber(SlotsOf(g, OtherSeat(seat))[s].code);
  }
  for (int p : {kViewLeft, kViewRight}) {
    const PileTop& top = StatePile(seat, p) == Pile::Right ? t.right : t.left;
    const int card = CardNumber(top.code);
    v.piles[p] = {card, card == 0 || top.owner == seat ? 0 : 1};
  }
  v.decks = {DeckLeft(g, seat), DeckLeft(g, OtherSeat(seat))};
  return v;
}

Pile SeatChoosePile(const GameState& g, int seat, double rank) {
  return SeatChooseFrom(g.RightPile, g.LeftPile, seat, rank);
}

int FirstPlayable(const GameState& g, int seat) {
  const Slots& slots = SlotsOf(g, seat);
  for (int s = 0; s < kOpenSlots; ++s) {
    if (SeatChoosePile(g, seat, RankOf(slots[s].code)) != Pile::None) return s;
  }
  return kNoSlot;
}

FieldMemory RememberField(const GameState& g) {
  FieldMemory m;
  m.rightPile = g.RightPile;
  m.leftPile = g.LeftPile;
  for (int seat = 0; seat < kSeats; ++seat) {
    for (int s = 0; s < kOpenSlots; ++s) m.slots[seat][s] = SlotsOf(g, seat)[s].code;
  }
  return m;
}

PlayJudgement JudgePlay(const GameState& now, const FieldMemory& seen, int seat, int slot) {
  const CardCode then = seen.slots[seat][slot];
  if (SeatChooseFrom(seen.rightPile, seen.leftPile, seat, RankOf(then)) == Pile::None) {
    return PlayJudgement::Wrong;
  }
  const CardCode card = SlotsOf(now, seat)[slot].code;
  if (card != then || SeatChoosePile(now, seat, RankOf(card)) == Pile::None) return PlayJudgement::Stale;
  return PlayJudgement::Fits;
}

PlayOutcome PlaySlot(FriendTable& t, int seat, int slot) {
  GameState& g = t.state;
  OpenSlot& open = SlotsOf(g, seat)[slot];
  PlayOutcome outcome;
  outcome.pile = SeatChoosePile(g, seat, RankOf(open.code));
  if (outcome.pile == Pile::None) return outcome;  // judged beforehand; nothing to play
  (outcome.pile == Pile::Right ? g.RightPile : g.LeftPile) = RankOf(open.code);
  (outcome.pile == Pile::Right ? t.right : t.left) = PileTop{open.code, seat};
  double& drawIndex = DrawIndexOf(g, seat);
  drawIndex = drawIndex + 1;
  if (DeckExhausted(g, SideOf(seat))) {
    open = OpenSlot{EmptyMark, "", ""};
  } else {
    open = SlotFor(g, seat, DeckOf(g, seat)[static_cast<int>(drawIndex)]);
  }
  outcome.playedOut = PlayedOut(SlotsOf(g, seat));
  return outcome;
}

bool FriendTurnUp(FriendTable& t) {
  GameState& g = t.state;
  // As the game's turn-up: seat 0's card onto the right pile, seat 1's onto the left.
  for (int seat = 0; seat < kSeats; ++seat) {
    double& drawIndex = DrawIndexOf(g, seat);
    double& pileRank = seat == 0 ? g.RightPile : g.LeftPile;
    PileTop& top = seat == 0 ? t.right : t.left;
    drawIndex = drawIndex + 1;
    if (DeckExhausted(g, SideOf(seat))) {
      pileRank = EmptyMark;
      top = PileTop{EmptyMark, seat};
      drawIndex = kUsedUpDrawIndex;
    } else {
      const CardCode card = DeckOf(g, seat)[static_cast<int>(drawIndex)];
      pileRank = RankOf(card);
      top = PileTop{card, seat};
    }
  }
  return DecksUsedUp(g);
}

void DealFriendCards(FriendTable& t, const std::function<double()>& nextUnit) {
  GameState& g = t.state;
  g.PlayerSuits = CharString(kPlayerSuitCodes[0]) + CharString(kPlayerSuitCodes[1]);
  g.ComputerSuits = CharString(kComputerSuitCodes[0]) + CharString(kComputerSuitCodes[1]);
  g.RankLetters = kRankLetters;
  // The game's taken marks: seat 0's deck leaves every flag at 1, seat 1's at 0 again.
  ShuffleCards(g.PlayerDeck, g.TakenFlags, 1, nextUnit);
  ShuffleCards(g.ComputerDeck, g.TakenFlags, 0, nextUnit);
  for (int seat = 0; seat < kSeats; ++seat) {
    double& drawIndex = DrawIndexOf(g, seat);
    drawIndex = -1;
    for (int s = 0; s < kOpenSlots; ++s) {
      drawIndex = drawIndex + 1;
      SlotsOf(g, seat)[s] = SlotFor(g, seat, DeckOf(g, seat)[static_cast<int>(drawIndex)]);
    }
  }
  g.RightPile = EmptyMark;
  g.LeftPile = EmptyMark;
  t.right = PileTop{};
  t.left = PileTop{};
}

DealResult FriendDealResult(const GameState& g, FriendEnd how, int seat) {
  DealResult r;
  if (how == FriendEnd::FinalCount) {
    // The game's final count is the computer's open cards less the player's:
    // positive when seat 0 has fewer left.
    const double d = DealScore(g, DealEnd::FinalCount);
    if (d > 0) r = {0, static_cast<int>(d)};
    if (d < 0) r = {1, static_cast<int>(-d)};
    return r;
  }
  // Played out or walked over: the winner scores what the loser still holds,
  // as the game scores its player's win (seat 0) or the computer's (seat 1).
  const double held = seat == 0 ? DealScore(g, DealEnd::PlayerWins) : -DealScore(g, DealEnd::ComputerWins);
  return {seat, static_cast<int>(held)};
}

}  // namespace tq
