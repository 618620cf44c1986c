// A request passed straight from one thread to another that is waiting for it, and waits spun out.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace tq::platform {

// Spins until done() holds or `limit` has passed, and says whether it held;
// after a few microseconds it gives the processor up between its looks, so
// that the thread it waits for can run where it spins. For waits that are
// mostly shorter than a wake-up from sleep costs (on a loaded machine, or a
// virtual one, a wake-up can take a tenth of a millisecond and more).
template <typename Done>
bool SpinUntil(Done&& done, std::chrono::nanoseconds limit);

// One slot between a thread that carries out requests (a window thread) and
// another that makes them and waits for each. Requests tend to come in runs
// (the characters of a line, the window's set-up, a picture loaded and
// drawn): the carrier lingers a moment after each, first spinning, then
// asleep, and a request offered meanwhile goes straight into the slot, with
// no trip through the carrier's event queue (which, on X11, is a trip
// through the X server).
class HandOff {
 public:
  // The maker: puts `request` (not null) into the slot of a carrier that is
  // lingering, waking it if it sleeps, and says whether it did; when it did
  // not, the request must go the carrier's usual way.
  bool offer(void* request);
  // The carrier: waits for a request offered, spinning for up to `spin`,
  // then asleep for up to `sleep`, and returns it; nullptr when none came,
  // after which offers fail until it lingers again.
  void* linger(std::chrono::nanoseconds spin, std::chrono::nanoseconds sleep);

 private:
  static constexpr std::uintptr_t kClosed = 0, kSpinning = 1, kAsleep = 2;
  void* take(std::uintptr_t seen);  // closes the slot, returns what it held
  // kClosed, kSpinning or kAsleep (lingering), or the request offered.
  std::atomic<std::uintptr_t> slot_{kClosed};
  std::mutex mutex_;  // for the sleep only
  std::condition_variable offered_;
};

namespace hand_off_detail {
void Relax();  // a moment's pause of the processor
void Yield();  // the processor given up to another thread, if one waits
}  // namespace hand_off_detail

template <typename Done>
bool SpinUntil(Done&& done, std::chrono::nanoseconds limit) {
  using Steady = std::chrono::steady_clock;
  constexpr std::chrono::microseconds kBeforeYielding{20};
  const Steady::time_point start = Steady::now();
  for (;;) {
    if (done()) return true;
    const Steady::duration spent = Steady::now() - start;
    if (spent >= limit) return done();
    if (spent < kBeforeYielding) {
      for (int i = 0; i < 16; ++i) hand_off_detail::Relax();
    } else {
      hand_off_detail::Yield();
    }
  }
}

}  // namespace tq::platform
