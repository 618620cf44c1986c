// A player that presses the key of its first playable slot at every chance,
// releasing between presses, and presses Space on the game-over screen.
#pragma once

#include "support/headless_game.h"

namespace tq::test {

class PlayerBot {
 public:
  explicit PlayerBot(HeadlessGame& game) : game_(game) {}
  void attach() {
    game_.hp.setAfterEverySleep([this] { act(); });
  }

  // Decides the keys for the next poll; call after every sleep.
  void act() {
    const GameState& g = game_.internals.state();
    game_.hp.clearKeys();
    if (onGameOverScreen()) {
      pressed_ = !pressed_;
      game_.hp.setKeyHeld(0x20, pressed_);
      return;
    }
    if (g.KeyLatch != -1) return;  // the last key must be seen up first
    int slot = FindPlayable(g).second;
    if (slot != kNoSlot) game_.hp.setKeyHeld('1' + slot, true);
  }

 private:
  // "TOTAL SCORE" at column 3 of row 3 since the last clear.
  bool onGameOverScreen() {
    const auto& events = game_.log.events;
    for (; seen_ < events.size(); ++seen_) {
      const LoggedEvent& e = events[seen_];
      if (e.what == "clear") gameOver_ = false;
      if (e.what == "put" && e.a == 3 && e.b == 3 && e.c == 'T') gameOver_ = true;
    }
    return gameOver_;
  }
  HeadlessGame& game_;
  bool pressed_ = false;
  std::size_t seen_ = 0;
  bool gameOver_ = false;
};

}  // namespace tq::test
