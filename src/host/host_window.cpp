// The host's window policy: the BackBuffer, its lock, WindowReady and painting.
#include "host/host_window.h"

namespace tq {

void HostWindow::onCreate() {
  platform::Size screen = p_.window.screenSize();
  auto buffer = p_.graphics.createSurface(screen.w, screen.h);
  p_.graphics.fillBlack(*buffer);
  std::lock_guard<std::mutex> hold(lock_);
  backBuffer_ = std::move(buffer);
}

void HostWindow::onPaint() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (backBuffer_) {
      p_.window.blitToWindow(*backBuffer_, {0, 0, backBuffer_->width(), backBuffer_->height()},
                             0, 0);
    }
  }
  WindowReady.store(1);
}

void HostWindow::showNow(platform::Rect r) {
  const platform::Surface* frame = nullptr;
  {
    std::lock_guard<std::mutex> hold(lock_);
    frame = backBuffer_.get();
  }
  // The BackBuffer goes only with onDestroy, after which nothing is presented.
  if (frame) p_.window.present(*frame, lock_, r);
}

void HostWindow::onDestroy() {
  std::lock_guard<std::mutex> hold(lock_);
  backBuffer_.reset();
}

bool HostWindow::drawIntoBackBuffer(const platform::Surface& picture, int x, int y) {
  std::lock_guard<std::mutex> hold(lock_);
  if (!backBuffer_) return false;
  return p_.graphics.copy(picture, {0, 0, picture.width(), picture.height()}, *backBuffer_, x, y);
}

bool HostWindow::captureFromBackBuffer(platform::Surface& into, platform::Rect r) {
  std::lock_guard<std::mutex> hold(lock_);
  if (!backBuffer_) return false;
  return p_.graphics.copy(*backBuffer_, r, into, 0, 0);
}

}  // namespace tq
