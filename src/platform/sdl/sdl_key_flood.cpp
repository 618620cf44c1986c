/* A flood of key events under X11, cut down before SDL reads it.
 *
 * Implements: X11KeyFlood. SDL 2.26 checks every key release against the
 *   whole of libX11's event queue (to tell a key's auto-repeat), so a flood
 *   of N key events costs it N * N / 2 steps: 200,000 events kept the window
 *   thread busy for minutes, and SDL's own queue, full at 65,535 events, lost
 *   the close that came after them. The window takes its keys at SDL's event
 *   filter (no key event is queued by SDL at all); there this class, when
 *   more than kFlood events wait in libX11's queue, takes the key events off
 *   the queue's head and puts back only the last one of each key, so that
 *   SDL sees each key end in the state it was left in, in the same order.
 * Limitations: a key pressed and released again within one flood is not seen
 *   at all; a real keyboard never queues that many events. Only the key
 *   events at the head of the queue are taken: the first other event (a
 *   close, a paint) stops the taking, so nothing is reordered around it.
 * Dependencies: SDL2 (the window's system information), libX11's XEvent
 *   layout (through SDL's headers) and its calls, loaded by the dynamic loader.
 */
#include "platform/sdl/sdl_key_flood.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace tq::platform {
namespace {

// More waiting events than a hand on a keyboard ever leaves between two of
// SDL's reads.
constexpr int kFlood = 64;
constexpr int kQueuedAlready = 0;  // XEventsQueued's mode that reads nothing new

// XCheckIfEvent's predicate: the first event if it is a key event, never one
// behind an event of another kind.
int KeyAtHead(void*, void* event, char* arg) {
  auto& blocked = *reinterpret_cast<bool*>(arg);
  const int type = static_cast<XEvent*>(event)->type;
  if (blocked) return False;
  if (type == KeyPress || type == KeyRelease) return True;
  blocked = true;
  return False;
}

}  // namespace

void X11KeyFlood::attach(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (x11 == nullptr) return;
  queued_ = reinterpret_cast<decltype(queued_)>(dlsym(x11, "XEventsQueued"));
  checkIf_ = reinterpret_cast<decltype(checkIf_)>(dlsym(x11, "XCheckIfEvent"));
  putBack_ = reinterpret_cast<decltype(putBack_)>(dlsym(x11, "XPutBackEvent"));
  if (queued_ != nullptr && checkIf_ != nullptr && putBack_ != nullptr) display_ = info.info.x11.display;
#else
  (void)window;
#endif
}

void X11KeyFlood::shorten() {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (display_ == nullptr || queued_(display_, kQueuedAlready) <= kFlood) return;
  // The last event of each key code, and when it came.
  std::vector<XEvent> last(256);
  std::array<std::uint64_t, 256> when{};
  std::uint64_t taken = 0;
  XEvent event;
  bool blocked = false;
  while (checkIf_(display_, &event, &KeyAtHead, reinterpret_cast<char*>(&blocked)) != 0) {
    blocked = false;
    const unsigned code = event.xkey.keycode & 0xffu;
    last[code] = event;
    when[code] = ++taken;
  }
  std::vector<unsigned> codes;
  for (unsigned code = 0; code < 256; ++code) {
    if (when[code] != 0) codes.push_back(code);
  }
  std::sort(codes.begin(), codes.end(), [&](unsigned a, unsigned b) { return when[a] < when[b]; });
  // Put back at the head: the last first, so that they come in their order.
  for (auto it = codes.rbegin(); it != codes.rend(); ++it) putBack_(display_, &last[*it]);
#endif
}

}  // namespace tq::platform
