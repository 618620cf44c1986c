// The rules of the game over its state alone: which pile a card fits, who can play, the texts of a card.
#include "game/rules.h"

#include "runtime/numeric.h"

namespace tq {

Pile ChoosePile(const GameState& g, double r) {
  // Both piles are tried for a one-step neighbour before either wrap: a king with an ace on the
  // right and a queen on the left goes left.
  if (AbsValue(r - g.RightPile) == 1) return Pile::Right;
  if (AbsValue(r - g.LeftPile) == 1) return Pile::Left;
  if (AbsValue(r - g.RightPile) == 12) return Pile::Right;
  if (AbsValue(r - g.LeftPile) == 12) return Pile::Left;
  return Pile::None;
}

std::pair<int, int> FindPlayable(const GameState& g) {
  auto firstFitting = [&](const std::array<OpenSlot, 4>& slots) {
    for (int s = 0; s <= 3; ++s) {
      if (ChoosePile(g, FloorInt(slots[s].code)) != Pile::None) return s;
    }
    return 4;
  };
  return {firstFitting(g.ComputerSlots), firstFitting(g.PlayerSlots)};
}

Text RankText(const GameState& g, double code) { return SubString(g.RankLetters, code, 1); }

// Code 13.5 gives position 2, code 13 position 1.
Text SuitText(double code, const Text& suits) { return SubString(suits, 2 * FracPart(code) + 1, 1); }

Text JoinedRanks(const std::array<OpenSlot, 4>& slots) {
  return Concat(Concat(Concat(slots[0].rank, slots[1].rank), slots[2].rank), slots[3].rank);
}

std::uint32_t MovePeriod(const GameState& g) {
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(5500 - 1000 * g.Level));
}

}  // namespace tq
