// The millisecond clock on POSIX systems (the SDL backend's): the steady clock and real sleeps.
// Limitations: sleeps last at least the time asked. Depends on: the standard library.
#pragma once

#include <condition_variable>
#include <mutex>

#include "platform/platform.h"

namespace tq::platform {

class PosixClock final : public Clock {
 public:
  Tick tickCount() override;
  void sleep(std::uint32_t ms) override;
  void sleepUnlessSet(std::uint32_t ms, const std::atomic<std::uint32_t>& word) override;
  // From any thread, once it has set a word that a sleepUnlessSet may be
  // waiting on: that sleep looks at its word at once. Without it, it looks
  // every millisecond.
  void wake();

 private:
  std::mutex mutex_;
  std::condition_variable woken_;
};

}  // namespace tq::platform
