// The millisecond clock of the browser backend.
// Limitations: a sleep lasts at least the time asked, and far longer while the
// page is hidden (browsers slow its timers). Depends on: emscripten (Asyncify).
#pragma once

#include "platform/platform.h"
#include "platform/web/web_window.h"

namespace tq::platform {

class WebClock final : public Clock {
 public:
  explicit WebClock(WebWindowSystem& window) : window_(window) {}
  Tick tickCount() override;
  void sleep(std::uint32_t ms) override;

 private:
  WebWindowSystem& window_;
};

}  // namespace tq::platform
