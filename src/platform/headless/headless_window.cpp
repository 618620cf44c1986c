// The headless backend's window: a client area in memory, its set-up recorded, its events on the clock.
#include "platform/headless/headless_window.h"

#include "platform/kit/own_surface.h"

namespace tq::platform {

void HeadlessWindow::startWindowThread(WindowEvents& events, const char* title) {
  window_ = PixelSurface(screen_.w, screen_.h);
  title_ = title;
  clock_.setWindowEvents(&events, {0, 0, window_.width(), window_.height()});
  events.onCreate();
  clock_.paintAt(clock_.now() + firstPaintDelay_);
}

bool HeadlessWindow::blitToWindow(const Surface& src, Rect from, int dx, int dy) {
  return CopyPixels(OwnSurface<PixelSurface>(src), from, window_, dx, dy);
}

void HeadlessWindow::repaintNow(Rect r) {
  if (WindowEvents* events = clock_.windowEvents()) events->onPaint(r);
}

}  // namespace tq::platform
