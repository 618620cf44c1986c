// Memory that runs out and that nothing catches ends the process with the one
// line and exit code 1, on any thread; other uncaught exceptions still abort.
// Where no exception is caught, a failed allocation ends it at once.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "platform/out_of_memory.h"

namespace tq::platform {
namespace {

constexpr const char* kLine = "^TQ-316 SPEED: out of memory\n$";

template <typename Exception>
[[noreturn]] void ThrowOnAThread(Exception e) {
  EndForOutOfMemoryWhenUncaught();
  std::thread([e] { throw e; }).join();
  std::abort();  // not reached
}

void Throw() { throw std::bad_alloc(); }
// The test framework would catch it; a noexcept function lets nothing through.
void ThrowOnThisThread() noexcept {
  EndForOutOfMemoryWhenUncaught();
  Throw();
}

TEST(OutOfMemoryDeathTest, UncaughtOnAnyThread) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ThrowOnAThread(std::bad_alloc()), testing::ExitedWithCode(1), kLine);
  EXPECT_EXIT(ThrowOnAThread(std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again))),
              testing::ExitedWithCode(1), kLine);
  EXPECT_EXIT(ThrowOnAThread(std::system_error(std::make_error_code(std::errc::not_enough_memory))),
              testing::ExitedWithCode(1), kLine);
  EXPECT_EXIT(ThrowOnThisThread(), testing::ExitedWithCode(1), kLine);
}

// Where nothing catches exceptions, a failed allocation ends at once, through
// the exit it was given (operator new calls the new handler when it finds no memory).
[[noreturn]] void ExitWithThree(int code) { std::_Exit(code == 1 ? 3 : 4); }
[[noreturn]] void FailAnAllocation() {
  EndForOutOfMemoryOnFailedAllocation(&ExitWithThree);
  std::get_new_handler()();
  std::abort();  // not reached
}

TEST(OutOfMemoryDeathTest, FailedAllocationWithoutExceptions) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(FailAnAllocation(), testing::ExitedWithCode(3), kLine);
}

TEST(OutOfMemoryDeathTest, OtherExceptionsStillAbort) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ThrowOnAThread(std::runtime_error("a bug")), testing::KilledBySignal(SIGABRT), "");
  EXPECT_EXIT(ThrowOnAThread(std::system_error(std::make_error_code(std::errc::invalid_argument))),
              testing::KilledBySignal(SIGABRT), "");
}

}  // namespace
}  // namespace tq::platform
