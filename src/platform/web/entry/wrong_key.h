// Tells when the game has acted on a key whose card fits no pile, from its
// state at two pauses in a row. Depends on: the rules.
#pragma once

#include <array>

#include "rules/game_state.h"

namespace tq::web {

class WrongKeyWatch {
 public:
  // At each pause of the game: true when, since the last pause, the game has
  // acted on a key and the card it selected fitted no pile (or its slot was
  // empty), as the rules judged it then.
  bool atPause(const GameState& g);

 private:
  bool seen_ = false;
  double keyLatch_ = 0;
  double selectedSlot_ = 0;
  std::array<double, kOpenSlots> slots_{};  // the player's card codes
  double leftPile_ = 0;
  double rightPile_ = 0;
};

}  // namespace tq::web
