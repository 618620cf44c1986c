// The shuffle: the 26 places of a deck handed out in a random order.
#pragma once

#include "rules/game_state.h"
#include "runtime/numeric.h"

namespace tq {

// The cursor jumps 0 to 7 places before each card's search.
inline constexpr double kShuffleJumps = 8;

// Place p becomes the code p / 2 + 1. `nextUnit` gives numbers in [0, 1); each
// card asks for exactly one. `takenMark` is what a taken place's flag becomes.
template <typename NextUnit>
void ShuffleCards(Deck& deck, std::array<double, kDeckCards>& takenFlags, double takenMark,
                  NextUnit&& nextUnit) {
  double c = 0;
  for (int i = 0; i < kDeckCards; ++i) {
    c = c + FloorInt(nextUnit() * kShuffleJumps);
    // A cursor past the end starts again at place 0, however far it overshot.
    do {
      c = c + 1;
      if (c > kDeckCards - 1) c = 0;
    } while (takenFlags[static_cast<int>(c)] == takenMark);
    deck[i] = c / 2 + 1;
    takenFlags[static_cast<int>(c)] = takenMark;
  }
}

}  // namespace tq
