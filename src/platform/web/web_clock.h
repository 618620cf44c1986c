// The millisecond clock of the browser backend, standing still while the game is paused.
// Limitations: a sleep lasts the time asked of the game's time (less a browser
// timer's early firing, under a millisecond), however long the game is paused.
// Depends on: emscripten (Asyncify), web_library.js.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "platform/web/paused_clock.h"
#include "platform/web/web_window.h"

namespace tq::platform {

class WebClock final : public Clock {
 public:
  // `start` is the tick count at the page's time 0.
  WebClock(WebWindowSystem& window, PausedClock& time, std::uint32_t start)
      : window_(window), time_(time), start_(start) {}
  Tick tickCount() override;
  void sleep(std::uint32_t ms) override;
  // Returns once `word` is set by an event the page has queued (the window's
  // first paint), without a sleep when it was queued before the call.
  void sleepUnlessSet(std::uint32_t ms, const std::atomic<std::uint32_t>& word) override;

 private:
  double now() const;  // the game's time in milliseconds

  WebWindowSystem& window_;
  PausedClock& time_;
  std::uint32_t start_;
};

}  // namespace tq::platform
