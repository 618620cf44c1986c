// Memory that runs out and that nothing catches ends the process with the one
// line and exit code 1, on any thread, and so does a thread that the system
// refuses while there is room for it, with a line of its own; other uncaught
// exceptions still abort. Where no exception is caught, a failed allocation
// ends it at once.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <new>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "platform/out_of_memory.h"

namespace tq::platform {
namespace {

constexpr const char* kLine = "^TQ-316 SPEED: out of memory\n$";
constexpr const char* kNoThreadLine = "^TQ-316 SPEED: cannot start a thread\n$";
const std::system_error kThreadRefused(std::make_error_code(std::errc::resource_unavailable_try_again));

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
  EXPECT_EXIT(ThrowOnAThread(std::system_error(std::make_error_code(std::errc::not_enough_memory))),
              testing::ExitedWithCode(1), kLine);
  EXPECT_EXIT(ThrowOnThisThread(), testing::ExitedWithCode(1), kLine);
}

// What std::thread throws when the system will not make a thread: with room
// for a stack, the thread limit is to blame; without, memory.
[[noreturn]] void RefuseAThreadWithRoom() {
  EndForOutOfMemoryWhenUncaught();
  std::thread([] { throw kThreadRefused; }).join();
  std::abort();  // not reached
}
void ThrowThreadRefused() { throw kThreadRefused; }
void RefuseAThreadWithoutRoom() noexcept {
  EndForOutOfMemoryWhenUncaught();
  // The address space held now, and hardly any more.
  std::ifstream statm("/proc/self/statm");
  unsigned long long pages = 0;
  statm >> pages;
  const rlimit tight{pages * static_cast<unsigned long long>(sysconf(_SC_PAGE_SIZE)) + (1u << 20),
                     RLIM_INFINITY};
  setrlimit(RLIMIT_AS, &tight);
  ThrowThreadRefused();
}

TEST(OutOfMemoryDeathTest, AThreadRefused) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RefuseAThreadWithRoom(), testing::ExitedWithCode(1), kNoThreadLine);
  EXPECT_EXIT(RefuseAThreadWithoutRoom(), testing::ExitedWithCode(1), kLine);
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
