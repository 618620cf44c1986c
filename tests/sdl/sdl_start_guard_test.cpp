// A fault while the display starts ends the game with its line, even one of a stack that has overflowed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "platform/sdl/sdl_start_guard.h"

namespace tq::platform {
namespace {

// Recursion until the stack runs out: each call keeps a kilobyte of its own
// on it (the compiler cannot tell that it never stops).
volatile bool gDeeper = true;
int Deeper(int n) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(n);
  return gDeeper ? Deeper(n + 1) + frame[0] : frame[0];
}

[[noreturn]] void OverflowWhileTheDisplayStarts() {
  std::thread([] {
    DisplayStartGuard starting;
    Deeper(0);
  }).join();
  std::abort();  // not reached
}

// ThreadSanitizer takes every signal first, in a handler of its own that
// needs the stack that has overflowed.
#if defined(__SANITIZE_THREAD__)
constexpr bool kUnderThreadSanitizer = true;
#elif defined(__has_feature)
constexpr bool kUnderThreadSanitizer = __has_feature(thread_sanitizer);
#else
constexpr bool kUnderThreadSanitizer = false;
#endif

TEST(DisplayStartGuardDeathTest, AnOverflowedStackStillGetsTheLine) {
  if (kUnderThreadSanitizer) GTEST_SKIP() << "ThreadSanitizer handles the fault on the overflowed stack first";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(OverflowWhileTheDisplayStarts(), testing::ExitedWithCode(1),
              "^TQ-316 SPEED: cannot open a display: SDL's video start failed \\(the display went away as it started\\)\n$");
}

}  // namespace
}  // namespace tq::platform
