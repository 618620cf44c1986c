// What the page's events do to the backend's keys and clock, and what the
// window must then tell the host. Depends on: the key state and the paused clock.
#pragma once

#include "platform/web/paused_clock.h"
#include "platform/web/web_keys.h"

namespace tq::platform::web {

// The events of web_library.js, three ints each (kind, a, b). A key: a is its
// row of the key table, b its source (0 the keyboard, 1 a button of the page).
// The page hidden or shown again: a is the page time of the change in whole
// seconds, b its microseconds beyond them.
enum EventKind : int {
  kPaint = 1, kFocus = 2, kBlur = 3, kKeyDown = 4, kKeyUp = 5, kClose = 6, kHidden = 7, kShown = 8
};

// What the window does after an event.
struct EventEffect {
  bool paint = false;        // onPaint
  bool close = false;        // onDestroy, then the process ends
  int paused = -1;           // 1: the game stands still now, 0: it goes on, -1: no change
};

class PageEvents {
 public:
  PageEvents(WebKeyState& keys, PausedClock& time) : keys_(keys), time_(time) {}
  EventEffect apply(int kind, int a, int b);

 private:
  WebKeyState& keys_;
  PausedClock& time_;
};

}  // namespace tq::platform::web
