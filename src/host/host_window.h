// The host's window policy: the BackBuffer, its lock, WindowReady and painting.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "host/rect_parts.h"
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
  // the window before returning, in one paint under one hold of the lock
  // (what the window cannot show of it goes into the BackBuffer once
  // anything reaches for it).
  bool draw(const platform::Surface& picture, int x, int y);
  bool captureFromBackBuffer(platform::Surface& into, platform::Rect r);
  // Game thread, before a picture that was drawn goes: what of it has not
  // been written into the BackBuffer yet is written now.
  void letGoOf(const platform::Surface& picture);

  // Set to 1 at the end of every paint; the game thread polls it at start-up.
  std::atomic<std::uint32_t> WindowReady{0};

  // For tests and tools that read what the screen shows; call on the game thread.
  template <typename F>
  void withBackBuffer(F&& f) {
    std::lock_guard<std::mutex> hold(lock_);
    writeUnwritten();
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
  // What a draw put beyond the part of the BackBuffer that the window can
  // show (in the small window, most of the device picture): nothing looks
  // there until a paint, a capture or a draw reaches it, or a reader of the
  // whole BackBuffer comes, and it is written into the BackBuffer only then,
  // which then holds just what it would have held.
  struct Unwritten {
    const platform::Surface* picture;
    int x, y;
    Outside parts;  // of the BackBuffer, each within the picture
  };
  // Under the lock: writes the parts held back, all of them or those of a
  // draw that meets `r`.
  void writeUnwritten();
  void writeUnwrittenMeeting(platform::Rect r);

  platform::Platform& p_;
  std::mutex lock_;
  std::unique_ptr<platform::Surface> backBuffer_;
  std::optional<Unwritten> unwritten_;  // guarded by lock_
  // Set by the game thread before it asks for the paint; cleared under the
  // lock once the draw has been carried out, so that a game thread that finds
  // it cleared may read `drawn` without the lock.
  std::atomic<PendingDraw*> pending_{nullptr};
};

}  // namespace tq
