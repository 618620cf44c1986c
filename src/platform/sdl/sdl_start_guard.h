// While SDL's video part starts on the window thread: a crash inside it ends the game with one line.
// Limitations: POSIX signals; covers only the thread that holds the guard.
// Depends on: POSIX sigaction, only in the .cpp file.
#pragma once

namespace tq::platform {

// Held by the window thread around SDL's video start and the window's
// creation: a SIGSEGV or SIGBUS on that thread meanwhile writes "cannot open a
// display: ..." and ends the process with exit code 1. A fault on any other
// thread is left to the handler that was there before.
class DisplayStartGuard {
 public:
  DisplayStartGuard();
  ~DisplayStartGuard();
  DisplayStartGuard(const DisplayStartGuard&) = delete;
  DisplayStartGuard& operator=(const DisplayStartGuard&) = delete;
};

}  // namespace tq::platform
