// The shuffle: the 26 places of a deck handed out in a random order.
#pragma once

#include <array>

#include "runtime/numeric.h"

namespace tq {

// Place p becomes the code p / 2 + 1. `nextUnit` gives numbers in [0, 1); each
// card asks for exactly one. `takenMark` is what a taken place's flag becomes.
template <typename NextUnit>
void ShuffleCards(std::array<double, 26>& deck, std::array<double, 26>& takenFlags,
                  double takenMark, NextUnit&& nextUnit) {
  double c = 0;
  for (int i = 0; i <= 25; ++i) {
    c = c + FloorInt(nextUnit() * 8);
    // A cursor past the end starts again at place 0, however far it overshot.
    do {
      c = c + 1;
      if (c > 25) c = 0;
    } while (takenFlags[static_cast<int>(c)] == takenMark);
    deck[i] = c / 2 + 1;
    takenFlags[static_cast<int>(c)] = takenMark;
  }
}

}  // namespace tq
