// The out-of-memory line, the line of a thread the system would not start,
// and the handlers that give them: the terminate handler for an uncaught
// exception, and the new handler of a build that catches no exception.
#include "platform/out_of_memory.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <exception>
#include <new>
#include <system_error>
#include <thread>

#ifdef _WIN32
#include <io.h>
#else
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace tq::platform {
namespace {

std::terminate_handler previousHandler = nullptr;

// Whether a thread's stack could be had now: the size a new thread's stack
// takes, mapped and given back at once. (Windows limits no user's number of
// threads: a thread it refuses had no room.)
bool RoomForAStack() {
#ifdef _WIN32
  return false;
#else
  std::size_t size = std::size_t{8} << 20;
#ifdef __GLIBC__
  pthread_attr_t defaults;
  if (pthread_getattr_default_np(&defaults) == 0) {
    pthread_attr_getstacksize(&defaults, &size);
    pthread_attr_destroy(&defaults);
  }
#endif
  void* stack = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (stack == MAP_FAILED) return false;
  munmap(stack, size);
  return true;
#endif
}

enum class Uncaught { OutOfMemory, NoThread, Other };

Uncaught WhatWasUncaught(const std::exception_ptr& e) {
  if (!e) return Uncaught::Other;
  try {
    std::rethrow_exception(e);
  } catch (const std::bad_alloc&) {
    return Uncaught::OutOfMemory;
  } catch (const std::system_error& error) {
    // std::thread gives EAGAIN when the system cannot make the thread: its
    // stack does not fit in the address space left, or the user may start no
    // more threads; ENOMEM from anywhere.
    if (error.code() == std::errc::resource_unavailable_try_again) {
      return RoomForAStack() ? Uncaught::NoThread : Uncaught::OutOfMemory;
    }
    return error.code() == std::errc::not_enough_memory ? Uncaught::OutOfMemory : Uncaught::Other;
  } catch (...) {
    return Uncaught::Other;
  }
}

// Writes the line (its newline included), once: the second thread to come
// here waits for the first to end the process.
void SayOnce(const char* line, std::size_t length) {
  static std::atomic<bool> ending{false};
  if (ending.exchange(true)) {
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
  }
  // write(): no stdio lock, which another thread might hold, and no allocation.
#ifdef _WIN32
  [[maybe_unused]] const int written = _write(2, line, static_cast<unsigned>(length));
#else
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, length);
#endif
}

[[noreturn]] void EndWith(const char* line, std::size_t length) {
  SayOnce(line, length);
  std::_Exit(1);
}

[[noreturn]] void OnTerminate() {
  switch (WhatWasUncaught(std::current_exception())) {
    case Uncaught::OutOfMemory: EndForOutOfMemory();
    case Uncaught::NoThread: EndForNoThread();
    case Uncaught::Other: break;
  }
  if (previousHandler != nullptr) previousHandler();
  std::abort();
}

void (*allocationExit)(int code) = nullptr;

void OnFailedAllocation() {
  static const char kLine[] = "TQ-316 SPEED: out of memory\n";
  SayOnce(kLine, sizeof kLine - 1);
  allocationExit(1);
  std::_Exit(1);  // an exit that returned
}

}  // namespace

void EndForOutOfMemory() {
  static const char kLine[] = "TQ-316 SPEED: out of memory\n";
  EndWith(kLine, sizeof kLine - 1);
}

void EndForNoThread() {
  static const char kLine[] = "TQ-316 SPEED: cannot start a thread\n";
  EndWith(kLine, sizeof kLine - 1);
}

void EndForOutOfMemoryWhenUncaught() { previousHandler = std::set_terminate(&OnTerminate); }

void EndForOutOfMemoryOnFailedAllocation(void (*exit)(int code)) {
  allocationExit = exit;
  std::set_new_handler(&OnFailedAllocation);
}

}  // namespace tq::platform
