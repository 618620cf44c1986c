// The window of the browser backend: a canvas on the page, and the page's
// events delivered on the game's own stack.
// Limitations: one window; no thread of its own. Depends on: web_library.js.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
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
      : keys_(keys), time_(time), pageEvents_(keys, time), process_(process) {}

  void startWindowThread(WindowEvents& events, const char* title) override;
  Size screenSize() override { return kScreen; }
  bool blitToWindow(const Surface& src, Rect from, int dx, int dy) override;
  void repaintNow(Rect r) override;  // paints at once, on the game's stack
  void setTitle(const char* title) override;
  void setSmallIcon() override;
  void setFixedFrame() override;
  void placeTopLeft(int outerW, int outerH) override;
  void expectOuterSize(std::function<Size()> expectedOuter) override;

  // Hands the page's pending events to the host (and the page's visibility
  // and menus to the clock), then moves the keys on to their next poll: after
  // every pause of the game (a sleep, a sound), when the browser has had its
  // turn.
  void deliverPending();
  // While the game is paused (the page hidden, or a menu open): waits, with
  // no timer, for the page's events and delivers them, until it goes on (or
  // the page is left).
  void waitWhilePaused();

  // A page has no desktop around the window, and the BackBuffer is as large as
  // the screen: the screen is the client area of the game's larger window
  // (1290 x 589 outside), room for either window and nothing more, so the
  // start-up clears no 8 MB that no window can show.
  static constexpr Size kScreen = ClientOfOuter(1290, 589);

 private:
  WebKeyState& keys_;
  const PausedClock& time_;
  web::PageEvents pageEvents_;
  Process& process_;
  WindowEvents* events_ = nullptr;
  Size client_{};
  std::function<Size()> expectedOuter_;  // set before the window is made
  std::unique_ptr<std::uint32_t[]> rgba_;  // one rectangle on its way to the canvas
  std::size_t rgbaSize_ = 0;
  bool canvasBlack_ = false;          // sized and not drawn on since (opaque black)
};

}  // namespace tq::platform
