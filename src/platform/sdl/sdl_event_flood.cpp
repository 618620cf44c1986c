/* A flood of input events under X11, cut down before SDL reads it.
 *
 * Implements: X11EventFlood. SDL 2.26 spends on each X event it takes, and on
 *   some far more than the event is worth: it checks every key release
 *   against the whole of libX11's event queue (to tell a key's auto-repeat),
 *   so that a flood of N key events cost it N * N / 2 steps; it asks the
 *   server four questions at every focus it gains (four round trips, each
 *   waiting behind the flood); and each event becomes an event of SDL's,
 *   whose queue, full at 65,535, lost the close that came after a flood.
 *   SDL reports every X event it takes to the window's event filter (as an
 *   SDL_SYSWMEVENT, never queued); there, when more than kFlood events wait
 *   in libX11's queue, this class takes the whole queue off, keeps of each
 *   kind of input event only the last one, and puts the rest back in their
 *   order: a key's last press or release (by key code), a button's (by
 *   button), the last motion, the last of each crossing and focus change (by
 *   mode and detail, so that a focus lost in the flood is still seen lost
 *   before it is gained again), the last change of each property, and of
 *   XInput's motion and raw events the last of each type. Every other event
 *   (a close, a paint, a map, a touch) stays. So SDL sees each key, button
 *   and focus end as the flood left it, and a flood of any mix costs time in
 *   proportion to its length.
 * Limitations: a key pressed and released again within one flood is not seen
 *   at all, nor a click; a real keyboard or mouse never queues that many
 *   events. A cut happens only once the queue has grown to twice what the
 *   last cut left in it, so that a queue of events that stay (a thousand
 *   closes) is not taken off and put back at every event.
 * Dependencies: SDL2 (the window's system information), libX11's XEvent
 *   layout (through SDL's headers) and its calls, loaded by the dynamic loader.
 */
#include "platform/sdl/sdl_event_flood.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <algorithm>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace tq::platform {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// More waiting events than a hand on a keyboard and a mouse ever leaves
// between two of SDL's reads.
constexpr std::size_t kFlood = 64;
constexpr int kQueuedAlready = 0;  // XEventsQueued's mode that reads nothing new

// XInput 2's event types that say only where the pointer is or that some
// device moved (XI_Motion, XI_RawButtonPress, XI_RawButtonRelease, XI_RawMotion).
bool XInputMotion(int evtype) { return evtype == 6 || evtype == 15 || evtype == 16 || evtype == 17; }

// The kind of input event that only its last instance matters for: its type
// and what it is about. Nothing for an event that always stays.
using Kind = std::tuple<int, unsigned long, unsigned long, unsigned long>;
std::optional<Kind> KindOf(const XEvent& e, int xinput) {
  switch (e.type) {
    case KeyPress:
    case KeyRelease:
      return Kind{KeyPress, e.xkey.window, e.xkey.keycode, 0};
    case ButtonPress:
    case ButtonRelease:
      return Kind{ButtonPress, e.xbutton.window, e.xbutton.button, 0};
    case MotionNotify:
      return Kind{MotionNotify, e.xmotion.window, 0, 0};
    case EnterNotify:
    case LeaveNotify:
      return Kind{e.type, e.xcrossing.window, static_cast<unsigned long>(e.xcrossing.mode),
                  static_cast<unsigned long>(e.xcrossing.detail)};
    case FocusIn:
    case FocusOut:
      return Kind{e.type, e.xfocus.window, static_cast<unsigned long>(e.xfocus.mode),
                  static_cast<unsigned long>(e.xfocus.detail)};
    case KeymapNotify:
      return Kind{KeymapNotify, 0, 0, 0};
    case PropertyNotify:
      return Kind{PropertyNotify, e.xproperty.window, e.xproperty.atom, 0};
    case GenericEvent:
      if (e.xcookie.extension == xinput && XInputMotion(e.xcookie.evtype)) {
        return Kind{GenericEvent, static_cast<unsigned long>(e.xcookie.evtype), 0, 0};
      }
      return std::nullopt;
    default:
      return std::nullopt;
  }
}
#endif

}  // namespace

void X11EventFlood::attach(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (x11 == nullptr) return;
  queued_ = reinterpret_cast<decltype(queued_)>(dlsym(x11, "XEventsQueued"));
  next_ = reinterpret_cast<decltype(next_)>(dlsym(x11, "XNextEvent"));
  putBack_ = reinterpret_cast<decltype(putBack_)>(dlsym(x11, "XPutBackEvent"));
  getData_ = reinterpret_cast<decltype(getData_)>(dlsym(x11, "XGetEventData"));
  freeData_ = reinterpret_cast<decltype(freeData_)>(dlsym(x11, "XFreeEventData"));
  using QueryExtension = int (*)(void*, const char*, int*, int*, int*);
  auto query = reinterpret_cast<QueryExtension>(dlsym(x11, "XQueryExtension"));
  if (!queued_ || !next_ || !putBack_ || !getData_ || !freeData_ || !query) return;
  display_ = info.info.x11.display;
  int opcode = 0, event = 0, error = 0;
  if (query(display_, "XInputExtension", &opcode, &event, &error)) xinput_ = opcode;
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#else
  (void)window;
#endif
}

void X11EventFlood::shorten() {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (display_ == nullptr) return;
  const int queued = queued_(display_, kQueuedAlready);
  if (queued <= 0) return;
  // What SDL has read since is no longer in the queue.
  left_ = std::min(left_, static_cast<std::size_t>(queued));
  if (static_cast<std::size_t>(queued) <= std::max(kFlood, 2 * left_)) return;
  std::vector<XEvent> events(static_cast<std::size_t>(queued));
  for (XEvent& e : events) {
    next_(display_, &e);
    // An XInput event's data is freed by libX11 at the next XNextEvent
    // unless it is claimed now.
    if (e.type == GenericEvent) getData_(display_, &e.xcookie);
  }
  std::vector<bool> keep(events.size(), true);
  std::set<Kind> later;  // the kinds of which a later event is kept
  for (std::size_t i = events.size(); i-- > 0;) {
    const XEvent& e = events[i];
    if (e.type == GenericEvent && e.xcookie.data == nullptr) {
      keep[i] = false;  // its data is gone: SDL would pass it over
    } else if (const std::optional<Kind> kind = KindOf(e, xinput_)) {
      keep[i] = later.insert(*kind).second;
    }
  }
  // Put back at the head: the last first, so that they come in their order.
  left_ = 0;
  for (std::size_t i = events.size(); i-- > 0;) {
    XEvent& e = events[i];
    if (keep[i]) {
      putBack_(display_, &e);  // takes a copy of a claimed event's data
      ++left_;
    }
    if (e.type == GenericEvent) freeData_(display_, &e.xcookie);
  }
#endif
}

}  // namespace tq::platform
