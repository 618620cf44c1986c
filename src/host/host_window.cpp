// The host's window policy: the BackBuffer, its lock, WindowReady and painting.
#include "host/host_window.h"

#include "host/window_setup.h"

namespace tq {

void HostWindow::onCreate() {
  platform::Size screen = p_.window.screenSize();
  auto buffer = p_.graphics.createSurface(screen.w, screen.h);
  p_.graphics.fillBlack(*buffer);
  // The game's pictures all lie within its largest window's client area:
  // the device picture fills it, the display is inside it.
  const platform::Size largest = platform::ClientOfOuter(kLargeWindow.w, kLargeWindow.h);
  p_.window.willPaintFrom(*buffer, {0, 0, largest.w, largest.h});
  std::lock_guard<std::mutex> hold(lock_);
  backBuffer_ = std::move(buffer);
}

void HostWindow::carryOutPendingDraw() {
  PendingDraw* d = pending_.load(std::memory_order_acquire);
  if (d == nullptr) return;
  if (backBuffer_) {
    const platform::Surface& picture = *d->picture;
    d->drawn = p_.graphics.copy(picture, {0, 0, picture.width(), picture.height()}, *backBuffer_,
                                d->x, d->y);
  }
  pending_.store(nullptr, std::memory_order_release);
}

void HostWindow::onPaint(platform::Rect r) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Whichever paint comes first after a draw was asked for carries it out,
    // so the window never shows a BackBuffer without it.
    carryOutPendingDraw();
    if (backBuffer_) p_.window.blitToWindow(*backBuffer_, r, r.x, r.y);
  }
  WindowReady.store(1);
}

void HostWindow::onDestroy() {
  std::lock_guard<std::mutex> hold(lock_);
  backBuffer_.reset();
}

bool HostWindow::draw(const platform::Surface& picture, int x, int y) {
  PendingDraw d{&picture, x, y};
  pending_.store(&d, std::memory_order_release);
  p_.window.repaintNow({x, y, picture.width(), picture.height()});
  if (pending_.load(std::memory_order_acquire) != nullptr) {
    // No paint came (no window yet, or no longer): the draw still goes into
    // the BackBuffer while there is one, as it would with a window.
    std::lock_guard<std::mutex> hold(lock_);
    carryOutPendingDraw();
  }
  return d.drawn;
}

bool HostWindow::captureFromBackBuffer(platform::Surface& into, platform::Rect r) {
  std::lock_guard<std::mutex> hold(lock_);
  if (!backBuffer_) return false;
  return p_.graphics.copy(*backBuffer_, r, into, 0, 0);
}

}  // namespace tq
