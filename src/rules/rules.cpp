// The rules of the game and their numbers, over its state alone.
#include "rules/rules.h"

#include "runtime/numeric.h"
#include "runtime/text_to_number.h"

namespace tq {

double RankOf(CardCode code) { return FloorInt(code); }

Pile ChoosePile(const GameState& g, double r) {
  // Both one-step tests must come before the wrap tests: with 1 on the right pile and 12 on the
  // left, a 13 goes left, although it would also wrap onto the 1.
  if (AbsValue(r - g.RightPile) == 1) return Pile::Right;
  if (AbsValue(r - g.LeftPile) == 1) return Pile::Left;
  if (AbsValue(r - g.RightPile) == 12) return Pile::Right;
  if (AbsValue(r - g.LeftPile) == 12) return Pile::Left;
  return Pile::None;
}

std::pair<int, int> FindPlayable(const GameState& g) {
  auto firstFitting = [&](const Slots& slots) {
    for (int s = 0; s < kOpenSlots; ++s) {
      // RankOf drops the suit's half, which would spoil the exact comparisons: 13.5 against 12
      // differs by 1.5. An emptied slot does not fit even a closed pile, since 50 - 50 is 0.
      if (ChoosePile(g, RankOf(slots[s].code)) != Pile::None) return s;
    }
    return kNoSlot;
  };
  return {firstFitting(g.ComputerSlots), firstFitting(g.PlayerSlots)};
}

bool Stalemate(const GameState& g) {
  auto [computerSlot, playerSlot] = FindPlayable(g);
  return computerSlot == kNoSlot && playerSlot == kNoSlot;
}

double SlotForKey(const Text& key) {
  double slot = TextToNumber(key) - 1;
  // Text that does not start with a number also reads as 0, so it selects the first slot.
  if (slot == -1) return 0;
  if (slot > kOpenSlots - 1) return kOpenSlots - 1;
  return slot;
}

bool DeckExhausted(const GameState& g, Side side) {
  return (side == Side::Player ? g.PlayerDrawIndex : g.ComputerDrawIndex) > kDeckCards - 1;
}

bool DecksUsedUp(const GameState& g) { return g.RightPile + g.LeftPile == 2 * EmptyMark; }

Text RankText(const GameState& g, double code) { return SubString(g.RankLetters, code, 1); }

// A code ending in .5 takes character 2, a whole one character 1. EmptyMark is whole, so it yields
// the first glyph, not an empty text.
Text SuitText(double code, const Text& suits) { return SubString(suits, 2 * FracPart(code) + 1, 1); }

Text JoinedRanks(const Slots& slots) {
  return Concat(Concat(Concat(slots[0].rank, slots[1].rank), slots[2].rank), slots[3].rank);
}

bool PlayedOut(const Slots& slots) { return TextEquals(JoinedRanks(slots), ""); }

std::uint32_t MovePeriod(const GameState& g) {
  const double period = kPeriodBeforeLevelOne - kPeriodStepPerLevel * g.Level;
  // The signed step keeps a negative period defined; converting a negative double straight to
  // unsigned is not.
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(period));
}

double DealScore(const GameState& g, DealEnd how) {
  switch (how) {
    case DealEnd::ComputerWins:
      return g.PlayerDrawIndex - kHeldCardsBase;
    case DealEnd::PlayerWins:
      return kHeldCardsBase - g.ComputerDrawIndex;
    case DealEnd::FinalCount:
      break;
  }
  // One letter per open card: computer 3, player 1 gives 2, a win for the player.
  return TextLength(JoinedRanks(g.ComputerSlots)) - TextLength(JoinedRanks(g.PlayerSlots));
}

int Winner(const GameState& g, DealEnd how) {
  switch (how) {
    case DealEnd::ComputerWins:
      return -1;
    case DealEnd::PlayerWins:
      return 1;
    case DealEnd::FinalCount:
      break;
  }
  return SignOf(g.DealScore);
}

bool NextLevelFollows(const GameState& g) { return g.Level < kLevels && g.DealScore > 0; }

}  // namespace tq
