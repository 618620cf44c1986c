// What the page's events do to the backend's keys and clock, and what the
// window must then tell the host. Depends on: the key state and the paused clock.
#pragma once

#include "platform/web/paused_clock.h"
#include "platform/web/web_keys.h"

namespace tq::platform::web {

// The events of web_library.js, four numbers each (kind, a, b, at): at is the
// page time of the event in ms. A key: a is its row of the key table, b its
// source (0 the keyboard, 1 the page's buttons and cards).
enum EventKind : int {
  kPaint = 1, kFocus = 2, kBlur = 3, kKeyDown = 4, kKeyUp = 5, kClose = 6, kHidden = 7, kShown = 8,
  kMenuOpen = 9, kMenuClosed = 10
};

// What the window does after an event.
struct EventEffect {
  bool paint = false;        // onPaint
  bool focusOrKey = false;   // onFocusOrKey
  bool close = false;        // onDestroy, then the process ends
  int paused = -1;           // 1: the game stands still now, 0: it goes on, -1: no change
};

// The game stands still while the page is hidden and while one of the page's
// menus covers it (the rules, a question): either is enough, and it goes on
// when neither is left.
class PageEvents {
 public:
  PageEvents(WebKeyState& keys, PausedClock& time) : keys_(keys), time_(time) {}
  EventEffect apply(int kind, int a, int b, double at);

 private:
  WebKeyState& keys_;
  PausedClock& time_;
  bool hidden_ = false;
  bool menu_ = false;
};

}  // namespace tq::platform::web
