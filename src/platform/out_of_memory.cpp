// The out-of-memory line, and the handlers that give it: the terminate handler
// for an uncaught exception of memory that ran out, and the new handler of a
// build that catches no exception.
#include "platform/out_of_memory.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <new>
#include <system_error>
#include <thread>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace tq::platform {
namespace {

std::terminate_handler previousHandler = nullptr;

bool RanOutOfMemory(const std::exception_ptr& e) {
  if (!e) return false;
  try {
    std::rethrow_exception(e);
  } catch (const std::bad_alloc&) {
    return true;
  } catch (const std::system_error& error) {
    // std::thread gives EAGAIN when the system cannot make the thread (its
    // stack does not fit in the address space left); ENOMEM from anywhere.
    return error.code() == std::errc::resource_unavailable_try_again ||
           error.code() == std::errc::not_enough_memory;
  } catch (...) {
    return false;
  }
}

[[noreturn]] void OnTerminate() {
  if (RanOutOfMemory(std::current_exception())) EndForOutOfMemory();
  if (previousHandler != nullptr) previousHandler();
  std::abort();
}

void (*allocationExit)(int code) = nullptr;

// The line, once: a second thread that comes here waits for the first to end the process.
void SayOutOfMemoryOnce() {
  static std::atomic<bool> ending{false};
  if (ending.exchange(true)) {
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
  }
  // write(): no stdio lock, which another thread might hold, and no allocation.
  static const char kLine[] = "TQ-316 SPEED: out of memory\n";
#ifdef _WIN32
  [[maybe_unused]] const int written = _write(2, kLine, sizeof kLine - 1);
#else
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kLine, sizeof kLine - 1);
#endif
}

void OnFailedAllocation() {
  SayOutOfMemoryOnce();
  allocationExit(1);
  std::_Exit(1);  // an exit that returned
}

}  // namespace

void EndForOutOfMemory() {
  SayOutOfMemoryOnce();
  std::_Exit(1);
}

void EndForOutOfMemoryWhenUncaught() { previousHandler = std::set_terminate(&OnTerminate); }

void EndForOutOfMemoryOnFailedAllocation(void (*exit)(int code)) {
  allocationExit = exit;
  std::set_new_handler(&OnFailedAllocation);
}

}  // namespace tq::platform
