// The host's window policy: the BackBuffer, its lock, WindowReady and painting.
#include "host/host_window.h"

namespace tq {

void HostWindow::onCreate() {
  platform::Size screen = p_.window.screenSize();
  auto buffer = p_.graphics.createSurface(screen.w, screen.h);
  p_.graphics.fillBlack(*buffer);
  p_.window.willPaintFrom(*buffer);
  std::lock_guard<std::mutex> hold(lock_);
  backBuffer_ = std::move(buffer);
}

void HostWindow::carryOutPendingDraw() {
  PendingDraw* d = pending_.load(std::memory_order_acquire);
  if (d == nullptr) return;
  if (backBuffer_) {
    const platform::Surface& picture = *d->picture;
    const platform::Rect at{d->x, d->y, picture.width(), picture.height()};
    // What was held back there came before this draw, and goes in first.
    writeUnwrittenMeeting(at);
    const platform::Rect onBuffer = Intersection(at, {0, 0, backBuffer_->width(), backBuffer_->height()});
    const platform::Rect shown = Intersection(onBuffer, p_.window.shownArea());
    if (IsEmpty(onBuffer) || (shown.w == onBuffer.w && shown.h == onBuffer.h)) {
      d->drawn = p_.graphics.copy(picture, {0, 0, picture.width(), picture.height()}, *backBuffer_, d->x, d->y);
    } else {
      // One draw held back at a time: an older one is written first.
      writeUnwritten();
      Outside beyond;
      if (IsEmpty(shown)) {
        beyond.parts[0] = onBuffer;
        beyond.count = 1;
      } else {
        beyond = OutsideOf(onBuffer, shown);
        p_.graphics.copy(picture, {shown.x - d->x, shown.y - d->y, shown.w, shown.h}, *backBuffer_, shown.x, shown.y);
      }
      unwritten_ = Unwritten{&picture, d->x, d->y, beyond};
      d->drawn = true;
    }
  }
  pending_.store(nullptr, std::memory_order_release);
}

void HostWindow::writeUnwritten() {
  if (!unwritten_) return;
  if (backBuffer_) {
    const Unwritten& u = *unwritten_;
    for (int i = 0; i < u.parts.count; ++i) {
      const platform::Rect& part = u.parts.parts[static_cast<std::size_t>(i)];
      p_.graphics.copy(*u.picture, {part.x - u.x, part.y - u.y, part.w, part.h}, *backBuffer_, part.x, part.y);
    }
  }
  unwritten_.reset();
}

void HostWindow::writeUnwrittenMeeting(platform::Rect r) {
  if (!unwritten_) return;
  for (int i = 0; i < unwritten_->parts.count; ++i) {
    if (Meet(unwritten_->parts.parts[static_cast<std::size_t>(i)], r)) return writeUnwritten();
  }
}

void HostWindow::letGoOf(const platform::Surface& picture) {
  std::lock_guard<std::mutex> hold(lock_);
  if (unwritten_ && unwritten_->picture == &picture) writeUnwritten();
}

void HostWindow::onPaint(platform::Rect r) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Whichever paint comes first after a draw was asked for carries it out,
    // so the window never shows a BackBuffer without it.
    carryOutPendingDraw();
    // Only what the window shows of r is painted.
    writeUnwrittenMeeting(Intersection(r, p_.window.shownArea()));
    if (backBuffer_) p_.window.blitToWindow(*backBuffer_, r, r.x, r.y);
  }
  WindowReady.store(1);
}

void HostWindow::onDestroy() {
  std::lock_guard<std::mutex> hold(lock_);
  unwritten_.reset();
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
  writeUnwrittenMeeting(r);
  return p_.graphics.copy(*backBuffer_, r, into, 0, 0);
}

}  // namespace tq
