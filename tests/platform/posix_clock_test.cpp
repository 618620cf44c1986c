// The POSIX clock's wait that a word set by another thread cuts short.
#include "platform/posix/posix_clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace tq::platform {
namespace {

// An hour: should the wait not look at the word, the test would hang and fail
// at ctest's time-out instead of passing.
constexpr std::uint32_t kHour = 3600u * 1000u;

TEST(PosixClock, AWaitForAWordAlreadySetReturnsAtOnce) {
  PosixClock clock;
  const std::atomic<std::uint32_t> word{1};
  clock.sleepUnlessSet(kHour, word);
  SUCCEED();
}

TEST(PosixClock, AWaitEndsWhenAnotherThreadSetsTheWord) {
  PosixClock clock;
  std::atomic<std::uint32_t> word{0};
  std::atomic<bool> waiting{false};
  std::thread setter([&] {
    while (!waiting.load()) std::this_thread::yield();
    word.store(1);
  });
  waiting.store(true);
  clock.sleepUnlessSet(kHour, word);
  setter.join();
  EXPECT_EQ(word.load(), 1u);
}

TEST(PosixClock, AWaitWhoseWordStaysClearLastsItsStep) {
  PosixClock clock;
  const std::atomic<std::uint32_t> word{0};
  const Tick before = clock.tickCount();
  clock.sleepUnlessSet(30, word);
  // The clock's own milliseconds: at least 29 of them (the tick count is
  // cut to whole milliseconds at both ends).
  EXPECT_GE(static_cast<Tick>(clock.tickCount() - before), 29u);
}

}  // namespace
}  // namespace tq::platform
