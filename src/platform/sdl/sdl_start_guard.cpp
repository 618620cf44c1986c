/* A crash inside SDL's video start, turned into the game's own line.
 *
 * Implements: DisplayStartGuard. SDL 2.26 crashes inside its Wayland start
 *   when the compositor dies between SDL's connection and its first round
 *   trip (SDL then goes on without the compositor's globals). That is the
 *   display going away at the start, not a fault of the game, so while the
 *   window thread starts the video part a SIGSEGV or SIGBUS there ends the
 *   process with "cannot open a display: ..." and exit code 1.
 *   The handler runs on a stack of its own (an alternate signal stack of the
 *   window thread's while the guard is held), so that a fault of an
 *   overflowed stack still gets its line.
 * Limitations: the handlers are process-wide while the guard is held; a fault
 *   on another thread then gets the handler that was there before (or the
 *   default action), by handing the signal back to it.
 * Dependencies: POSIX sigaction and sigaltstack; the one ending of sdl_display_loss.cpp.
 */
#include "platform/sdl/sdl_start_guard.h"

#include "platform/sdl/sdl_display_loss.h"

#include <signal.h>

#include <cstddef>

namespace tq::platform {
namespace {

thread_local bool tStarting = false;
struct sigaction gOldSegv, gOldBus;
// The handler writes a line and ends the process: a few hundred bytes of
// stack, far below this.
constexpr std::size_t kHandlerStack = 64 * 1024;
stack_t gOldAltStack;
char* gAltStack = nullptr;

void OnFault(int signal, siginfo_t* info, void* context) {
  if (tStarting) {
    static const char kLine[] =
        "TQ-316 SPEED: cannot open a display: SDL's video start failed (the display went away as it started)\n";
    EndWithLine(kLine, sizeof kLine - 1);
  }
  // Another thread's fault: the handler from before, or the default action
  // once this one returns and the fault happens again.
  const struct sigaction& old = signal == SIGSEGV ? gOldSegv : gOldBus;
  if ((old.sa_flags & SA_SIGINFO) != 0 && old.sa_sigaction != nullptr) {
    old.sa_sigaction(signal, info, context);
    return;
  }
  if (old.sa_handler != SIG_DFL && old.sa_handler != SIG_IGN && old.sa_handler != nullptr) {
    old.sa_handler(signal);
    return;
  }
  ::signal(signal, SIG_DFL);
}

}  // namespace

DisplayStartGuard::DisplayStartGuard() {
  // One guard is held at a time, by the window thread.
  gAltStack = new char[kHandlerStack];
  stack_t own{};
  own.ss_sp = gAltStack;
  own.ss_size = kHandlerStack;
  sigaltstack(&own, &gOldAltStack);
  struct sigaction action {};
  action.sa_sigaction = &OnFault;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  sigaction(SIGSEGV, &action, &gOldSegv);
  sigaction(SIGBUS, &action, &gOldBus);
  tStarting = true;
}

DisplayStartGuard::~DisplayStartGuard() {
  tStarting = false;
  sigaction(SIGSEGV, &gOldSegv, nullptr);
  sigaction(SIGBUS, &gOldBus, nullptr);
  sigaltstack(&gOldAltStack, nullptr);
  delete[] gAltStack;
  gAltStack = nullptr;
}

}  // namespace tq::platform
