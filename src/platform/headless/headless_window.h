// The headless backend's window: a client area in memory, its set-up recorded, its events on the clock.
#pragma once

#include <string>

#include "platform/headless/headless_clock.h"
#include "platform/pixels/pixel_surface.h"
#include "platform/platform.h"

namespace tq::platform {

class HeadlessWindow final : public WindowSystem {
 public:
  HeadlessWindow(HeadlessClock& clock, Size screen, std::uint32_t firstPaintDelay)
      : clock_(clock), screen_(screen), firstPaintDelay_(firstPaintDelay) {}

  // Creates the window at once (onCreate on the calling thread) and its first
  // paint `firstPaintDelay` ms later, on the clock.
  void startWindowThread(WindowEvents& events, const char* title) override;
  Size screenSize() override { return screen_; }
  bool blitToWindow(const Surface& src, Rect from, int dx, int dy) override;
  // Paints at once, on the calling thread, while the window is open.
  void repaintNow(Rect r) override;
  void setTitle(const char* title) override { title_ = title; }
  void setSmallIcon() override { smallIcon_ = true; }
  void setFixedFrame() override { fixedFrame_ = true; }
  void placeTopLeft(int outerW, int outerH) override { outer_ = {outerW, outerH}; }

  const PixelSurface& pixels() const { return window_; }
  const std::string& title() const { return title_; }
  bool fixedFrame() const { return fixedFrame_; }
  bool smallIconSet() const { return smallIcon_; }
  Size outerSize() const { return outer_; }

 private:
  HeadlessClock& clock_;
  Size screen_;
  std::uint32_t firstPaintDelay_;
  PixelSurface window_{0, 0};
  std::string title_;
  bool fixedFrame_ = false, smallIcon_ = false;
  Size outer_{};
};

}  // namespace tq::platform
