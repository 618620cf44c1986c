/* What the SDL backend does when the display goes away under it.
 *
 * Implements: under X11, an I/O error handler of libX11's, set before SDL
 *   starts its video part: SDL loads the same library then, so the handler is
 *   in place from its first connection on. libX11's own handler prints a line
 *   and calls exit(),
 *   which runs the destructors of static objects and the exit handlers of
 *   every library while the game thread may still be drawing; ours writes one
 *   line and ends the process with _Exit(1). The handler is process-wide, so
 *   it also covers the second connection SDL opens to wake its event loop,
 *   which the game thread uses. Under Wayland, SDL itself notices the broken
 *   connection and reports a quit; WaylandConnectionBroken tells such a quit
 *   from a close, by asking libwayland-client for the connection's error.
 *   Both can only act when SDL hands control back, and SDL 2.26 does not when
 *   the compositor dies while it waits for the first window to be configured
 *   (it spins on a connection that has hung up), nor when libdecor deadlocks
 *   on the dead connection before the window exists. So a watcher thread of
 *   our own, never inside SDL, waits on a connection's socket and ends the
 *   process when the other end hangs up: on the game's own connection to the
 *   compositor from before SDL's start (WatchTheDisplaySocket), and on SDL's
 *   connection once the window exists (WatchTheDisplayConnection).
 * Limitations: libX11 is loaded by its usual name even when SDL ends up on
 *   Wayland; libwayland-client is looked for only as SDL loaded it. An SDL
 *   that uses them under other names leaves the default behaviour (libX11's
 *   exit(1), or the exit code 0 of a close).
 * Dependencies: SDL2 (the window's system information), the dynamic loader,
 *   POSIX write, pause and poll, POSIX threads.
 */
#include "platform/sdl/sdl_display_loss.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "platform/out_of_memory.h"
#include "platform/sdl/sdl_out_of_memory.h"

namespace tq::platform {
namespace {

// The shapes of the two library calls, without their headers' types.
using XIoErrorHandler = int (*)(void* display);
using SetXIoErrorHandler = XIoErrorHandler (*)(XIoErrorHandler);
using WaylandDisplayError = int (*)(void* display);
using ConnectionFd = int (*)(void* display);  // wl_display_get_fd, XConnectionNumber


// libX11 also calls this when an allocation of its own fails.
int OnXIoError(void* display) {
  if (XConnectionStillUp(display)) EndForOutOfMemory();
  EndForLostDisplay();
}

constexpr std::size_t kWatcherStack = std::size_t{256} << 10;

struct WatchedSocket {
  int fd;
  const std::atomic<bool>* armed;
};

// Asks for no events: poll reports only the hang-up and errors, and the
// thread sleeps in the kernel until then. The process never closes the
// connection itself (it ends with it), so a hang-up is always the display's.
void* WatchSocket(void* argument) {
  const WatchedSocket watch = *static_cast<WatchedSocket*>(argument);
  delete static_cast<WatchedSocket*>(argument);
  pollfd watched{watch.fd, 0, 0};
  for (;;) {
    const int ready = poll(&watched, 1, -1);
    if (ready > 0 && (watched.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
      if (watch.armed->load()) EndForLostDisplay();
      return nullptr;  // a display the game no longer uses
    }
    if (ready < 0 && errno != EINTR) return nullptr;
  }
}

}  // namespace

void EndWithLine(const char* line, std::size_t length) {
  static std::atomic<bool> ending{false};
  if (ending.exchange(true)) {
    for (;;) pause();
  }
  // write(): no stdio lock, which the other thread might hold.
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, length);
  std::_Exit(1);
}

void EndForLostDisplay() {
  static const char kLine[] = "TQ-316 SPEED: the connection to the display was lost\n";
  EndWithLine(kLine, sizeof kLine - 1);
}

void EndTheProcessWhenTheXConnectionBreaks() {
  // Kept loaded for good, so that the handler outlives SDL unloading libX11.
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (x11 == nullptr) return;  // no X11 on this system
  if (auto set = reinterpret_cast<SetXIoErrorHandler>(dlsym(x11, "XSetIOErrorHandler"))) {
    set(&OnXIoError);
  }
}

void WatchTheDisplayConnection(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info)) return;
  int fd = -1;
  if (info.subsystem == SDL_SYSWM_WAYLAND) {
    void* wayland = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_NOLOAD);
    auto get = wayland != nullptr ? reinterpret_cast<ConnectionFd>(dlsym(wayland, "wl_display_get_fd")) : nullptr;
    if (get != nullptr) fd = get(info.info.wl.display);
  } else if (info.subsystem == SDL_SYSWM_X11) {
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    auto get = x11 != nullptr ? reinterpret_cast<ConnectionFd>(dlsym(x11, "XConnectionNumber")) : nullptr;
    if (get != nullptr) fd = get(info.info.x11.display);
  }
  static const std::atomic<bool> kAlways{true};
  if (fd >= 0) WatchTheDisplaySocket(fd, kAlways);
}

void WatchTheDisplaySocket(int fd, const std::atomic<bool>& armed) {
  // A thread that only waits in poll gets a small stack of its own: under
  // `ulimit -v` the default 8 MiB would be room that the display's libraries
  // need (see EndUnlessRoomForTheDisplay).
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) EndForOutOfMemory();
  pthread_attr_setstacksize(&attributes, kWatcherStack);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  auto* watch = new WatchedSocket{fd, &armed};
  pthread_t thread;
  const int error = pthread_create(&thread, &attributes, &WatchSocket, watch);
  pthread_attr_destroy(&attributes);
  if (error == 0) return;
  delete watch;
  // The system had no room for the thread, as std::thread's EAGAIN.
  if (error == EAGAIN) EndForOutOfMemory();
  std::abort();
}

bool WaylandConnectionBroken(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) {
    return false;
  }
  void* wayland = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_NOLOAD);
  if (wayland == nullptr) return false;
  auto error = reinterpret_cast<WaylandDisplayError>(dlsym(wayland, "wl_display_get_error"));
  return error != nullptr && error(info.info.wl.display) != 0;
}

}  // namespace tq::platform
