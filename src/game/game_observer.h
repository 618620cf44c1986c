// What a tool may watch of the game: the screen's events, the beeps, the moment of seeding.
#pragma once

#include "input/beep_events.h"
#include "lcd/screen_events.h"

namespace tq {

// Watching only: nothing here can change the game (Program::overrideSeed is
// the one way to fix its random sequence).
class GameObserver : public ScreenEvents, public BeepEvents {
 public:
  // Start-up has just seeded the random source from the clock; the title
  // screen follows at once.
  virtual void onSeedFromClock() {}
};

}  // namespace tq
