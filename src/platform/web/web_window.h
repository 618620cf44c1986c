// The window of the browser backend: a canvas on the page, and the page's
// events delivered on the game's own stack.
// Limitations: one window; no thread of its own. Depends on: web_library.js.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/web/page_events.h"
#include "platform/web/paused_clock.h"
#include "platform/web/web_keys.h"

namespace tq::platform {

class WebWindowSystem final : public WindowSystem {
 public:
  WebWindowSystem(WebKeyState& keys, PausedClock& time, Process& process)
      : time_(time), pageEvents_(keys, time), process_(process) {}

  void startWindowThread(WindowEvents& events, const char* title) override;
  Size screenSize() override { return kScreen; }
  bool blitToWindow(const Surface& src, Rect from, int dx, int dy) override;
  void repaintNow(Rect r) override;  // paints at once, on the game's stack
  void setTitle(const char* title) override;
  void setSmallIcon() override;
  void setFixedFrame() override;
  void placeTopLeft(int outerW, int outerH) override;

  // Hands the page's pending events to the host (and the page's visibility
  // to the clock): after every pause of the game (a sleep, a sound), when the
  // browser has had its turn.
  void deliverPending();
  // While the page is hidden: waits, with no timer, for the page's events and
  // delivers them, until the page shows again (or is left).
  void waitWhileHidden();

  // The page scales the canvas to fit, so the screen is a fixed desktop one,
  // room enough for either window of the game.
  static constexpr Size kScreen{1920, 1080};

 private:
  const PausedClock& time_;
  web::PageEvents pageEvents_;
  Process& process_;
  WindowEvents* events_ = nullptr;
  Size client_{};
  std::vector<std::uint32_t> rgba_;  // one rectangle on its way to the canvas
};

}  // namespace tq::platform
