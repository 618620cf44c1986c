// The host's window policy: the BackBuffer, its lock, WindowReady and painting.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/platform.h"

namespace tq {

// Receives the window's events and keeps the BackBuffer, a screen-sized
// picture of everything the game has drawn, from which every paint restores the
// window. One lock serialises every use of the BackBuffer across the two
// threads; the backends never see it.
class HostWindow final : public platform::WindowEvents {
 public:
  explicit HostWindow(platform::Platform& p) : p_(p) {}

  // Where the backend delivers window events.
  void onCreate() override;
  // Under the lock: a draw waiting for this paint goes into the BackBuffer
  // first, then r of the BackBuffer goes onto the window.
  void onPaint(platform::Rect r) override;
  void onDestroy() override;

  // Game thread. Each returns false, doing nothing, once the BackBuffer is gone.
  // Copies the picture into the BackBuffer at (x, y) and puts that rectangle on
  // the window before returning, in one paint under one hold of the lock.
  bool draw(const platform::Surface& picture, int x, int y);
  bool captureFromBackBuffer(platform::Surface& into, platform::Rect r);

  // Set to 1 at the end of every paint; the game thread polls it at start-up.
  std::atomic<std::uint32_t> WindowReady{0};

  // For tests and tools that read what the screen shows; call on the game thread.
  template <typename F>
  void withBackBuffer(F&& f) {
    std::lock_guard<std::mutex> hold(lock_);
    f(backBuffer_.get());
  }

 private:
  // A draw of the game thread on its way into the BackBuffer.
  struct PendingDraw {
    const platform::Surface* picture;
    int x, y;
    bool drawn = false;  // written under the lock by whoever carries it out
  };
  // Under the lock: copies the pending draw, if any, into the BackBuffer and
  // clears it.
  void carryOutPendingDraw();

  platform::Platform& p_;
  std::mutex lock_;
  std::unique_ptr<platform::Surface> backBuffer_;
  // Set by the game thread before it asks for the paint; cleared under the
  // lock once the draw has been carried out, so that a game thread that finds
  // it cleared may read `drawn` without the lock.
  std::atomic<PendingDraw*> pending_{nullptr};
};

}  // namespace tq
