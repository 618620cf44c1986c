/* The millisecond clock of the POSIX backends.
 *
 * Implements: tickCount as the monotonic clock in milliseconds, cut to 32 bits
 *   so that it wraps like a tick count since boot; sleep as a real sleep of the
 *   calling thread; sleepUnlessSet as waits of up to a millisecond that look
 *   at the word between them, and at once when wake() says it was set (the
 *   SDL window does after each paint), so that the start-up's wait ends as
 *   the first paint does.
 * Limitations: the sleep lasts at least the time asked, plus the scheduler's
 *   wake-up delay (usually well under a millisecond on Linux).
 * Dependencies: the C++ standard library only (no call into a window library,
 *   so the clock works before a window thread has started one).
 */
#include "platform/posix/posix_clock.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace tq::platform {

Tick PosixClock::tickCount() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<Tick>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void PosixClock::sleep(std::uint32_t ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void PosixClock::sleepUnlessSet(std::uint32_t ms, const std::atomic<std::uint32_t>& word) {
  using Steady = std::chrono::steady_clock;
  const Steady::time_point end = Steady::now() + std::chrono::milliseconds(ms);
  std::unique_lock lock(mutex_);
  for (Steady::time_point now = Steady::now(); word.load() == 0 && now < end; now = Steady::now()) {
    woken_.wait_until(lock, std::min<Steady::time_point>(end, now + std::chrono::milliseconds(1)));
  }
}

void PosixClock::wake() {
  // Under the lock: a sleep between its look at the word and its wait would
  // otherwise miss it (and look again a millisecond later).
  { std::lock_guard lock(mutex_); }
  woken_.notify_all();
}

}  // namespace tq::platform
