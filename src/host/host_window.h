// The host's window policy: the BackBuffer, its lock, WindowReady and painting.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/platform.h"

namespace tq {

// Receives the window thread's events and keeps the BackBuffer, a screen-sized
// picture of everything the game has drawn, from which every paint restores the
// window. One lock serialises every use of the BackBuffer across the two threads.
class HostWindow final : public platform::WindowEvents {
 public:
  explicit HostWindow(platform::Platform& p) : p_(p) {}

  // Window thread.
  void onCreate() override;
  void onPaint() override;
  void onFocusOrKey() override {}
  void onDestroy() override;

  // Game thread. Each returns false, doing nothing, once the BackBuffer is gone.
  bool drawIntoBackBuffer(const platform::Surface& picture, int x, int y);
  bool captureFromBackBuffer(platform::Surface& into, platform::Rect r);
  // Puts a rectangle of the BackBuffer on the window before returning.
  void showNow(platform::Rect r);

  // Set to 1 at the end of every paint; the game thread polls it at start-up.
  std::atomic<std::uint32_t> WindowReady{0};

  // For tests and tools that read what the screen shows; call on the game thread.
  template <typename F>
  void withBackBuffer(F&& f) {
    std::lock_guard<std::mutex> hold(lock_);
    f(backBuffer_.get());
  }

 private:
  platform::Platform& p_;
  std::mutex lock_;
  std::unique_ptr<platform::Surface> backBuffer_;
};

}  // namespace tq
