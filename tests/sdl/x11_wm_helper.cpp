// What smoke.sh and the end-to-end checks need of a window manager, and of the
// X server's events, where plain Xvfb and xdotool have none.
//
//   x11_wm_helper close WINDOW   asks the window to close (WM_DELETE_WINDOW), as a
//                                window manager's close button does
//   x11_wm_helper unfocus        takes the keyboard focus away from every window
//   x11_wm_helper hints WINDOW   prints "min WxH max WxH" of the size hints (0x0 if unset)
//   x11_wm_helper icon WINDOW    prints "WxH" of the first _NET_WM_ICON image (0x0 if none)
//   x11_wm_helper flood N [KIND [WINDOW]]
//                                sends N events through XTest as fast as the
//                                server takes them and prints the milliseconds
//                                it took. KIND: keys (presses and releases of
//                                the space bar in turn, to whichever window has
//                                the focus), keys-motion (rounds of space down,
//                                a pointer motion, space up, a motion), clicks
//                                (rounds of a motion to a random point of the
//                                screen, a press and a release of the left
//                                button), focus (the keyboard focus moved in
//                                turn between WINDOW and a window of the
//                                helper's own)
//   x11_wm_helper frames         until it is ended, prints "frame WINDOW TIME" each
//                                time something is drawn into a top-level window
//                                (one made after it started too), and "mark TIME"
//                                for each `mark`; TIME is the X server's, in ms,
//                                and the first line is "ready"
//   x11_wm_helper mark           a mark for `frames`, in the X server's time
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int Close(Display* d, Window w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  return XSendEvent(d, w, False, NoEventMask, &e) != 0 ? 0 : 1;
}

int Hints(Display* d, Window w) {
  XSizeHints hints{};
  long supplied = 0;
  XGetWMNormalHints(d, w, &hints, &supplied);
  const bool min = hints.flags & PMinSize, max = hints.flags & PMaxSize;
  std::printf("min %dx%d max %dx%d\n", min ? hints.min_width : 0, min ? hints.min_height : 0,
              max ? hints.max_width : 0, max ? hints.max_height : 0);
  return 0;
}

int Icon(Display* d, Window w) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  long width = 0, height = 0;
  if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_ICON", False), 0, 2, False, XA_CARDINAL,
                         &type, &format, &items, &after, &data) == Success &&
      data != nullptr && format == 32 && items == 2) {
    const long* v = reinterpret_cast<const long*>(data);
    width = v[0];
    height = v[1];
  }
  if (data != nullptr) XFree(data);
  std::printf("%ldx%ld\n", width, height);
  return 0;
}

// libXtst is loaded rather than linked: it comes with xdotool, its headers
// would be one more package.
struct XTest {
  int (*key)(Display*, unsigned int keycode, Bool press, unsigned long delay) = nullptr;
  int (*button)(Display*, unsigned int button, Bool press, unsigned long delay) = nullptr;
  int (*motion)(Display*, int screen, int x, int y, unsigned long delay) = nullptr;
  bool load() {
    void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
    if (xtst == nullptr) return false;
    key = reinterpret_cast<decltype(key)>(dlsym(xtst, "XTestFakeKeyEvent"));
    button = reinterpret_cast<decltype(button)>(dlsym(xtst, "XTestFakeButtonEvent"));
    motion = reinterpret_cast<decltype(motion)>(dlsym(xtst, "XTestFakeMotionEvent"));
    return key != nullptr && button != nullptr && motion != nullptr;
  }
};

// A window of the helper's own to take the focus from the game's, mapped at
// the bottom right of the screen (no window manager asks first).
Window OwnWindow(Display* d) {
  Screen* s = DefaultScreenOfDisplay(d);
  Window w = XCreateSimpleWindow(d, RootWindowOfScreen(s), WidthOfScreen(s) - 10, HeightOfScreen(s) - 10, 8, 8,
                                 0, 0, 0);
  XSetWindowAttributes override{};
  override.override_redirect = True;
  XChangeWindowAttributes(d, w, CWOverrideRedirect, &override);
  XMapWindow(d, w);
  XSync(d, False);
  return w;
}

int Flood(Display* d, long events, const char* kind, Window target) {
  XTest xtest;
  if (!xtest.load()) {
    std::fprintf(stderr, "x11_wm_helper: no libXtst.so.6\n");
    return 2;
  }
  const std::string what = kind != nullptr ? kind : "keys";
  if (what != "keys" && what != "keys-motion" && what != "clicks" && what != "focus") {
    std::fprintf(stderr, "x11_wm_helper: no flood of %s\n", what.c_str());
    return 2;
  }
  if (what == "focus" && target == 0) {
    std::fprintf(stderr, "x11_wm_helper: a focus flood needs the game's window\n");
    return 2;
  }
  const Window own = what == "focus" ? OwnWindow(d) : 0;
  const unsigned int space = XKeysymToKeycode(d, XK_space);
  Screen* screen = DefaultScreenOfDisplay(d);
  const int w = WidthOfScreen(screen), h = HeightOfScreen(screen);
  std::uint32_t random = 12345;
  const auto next = [&random](int below) {
    random = random * 1103515245u + 12345u;
    return static_cast<int>((random >> 8) % static_cast<std::uint32_t>(below));
  };
  const auto start = std::chrono::steady_clock::now();
  bool held = false;
  for (long i = 0; i < events; ++i) {
    if (what == "keys") {
      held = i % 2 == 0;
      xtest.key(d, space, held, 0);
    } else if (what == "keys-motion") {
      if (i % 2 == 0) {
        held = i % 4 == 0;
        xtest.key(d, space, held, 0);
      } else {
        xtest.motion(d, -1, next(w), next(h), 0);
      }
    } else if (what == "clicks") {
      if (i % 3 == 0) xtest.motion(d, -1, next(w), next(h), 0);
      else xtest.button(d, 1, i % 3 == 1, 0);
      held = i % 3 == 1;
    } else {
      XSetInputFocus(d, i % 2 == 0 ? own : target, RevertToParent, CurrentTime);
    }
    if (i % 1000 == 999) XFlush(d);
  }
  // Never leaves a key or a button held, nor the focus away from the game.
  if (held && what == "clicks") xtest.button(d, 1, False, 0);
  else if (held) xtest.key(d, space, False, 0);
  if (what == "focus") XSetInputFocus(d, target, RevertToParent, CurrentTime);
  XSync(d, False);
  std::printf("%lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                 std::chrono::steady_clock::now() - start).count()));
  return 0;
}

// The property whose changes on the root window are the marks.
Atom MarkAtom(Display* d) { return XInternAtom(d, "TQ316_FRAMES_MARK", False); }

int Mark(Display* d) {
  const unsigned char one = 1;
  XChangeProperty(d, DefaultRootWindow(d), MarkAtom(d), XA_INTEGER, 8, PropModeReplace, &one, 1);
  return 0;
}

// Windows that take no damage (input-only ones) or are gone already: skipped.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

void WatchWindow(Display* d, Window w) {
  XDamageCreate(d, w, XDamageReportNonEmpty);
}

// The X server's own times, so that what the server did is timed as it
// happened however late this program gets to read it.
int Frames(Display* d) {
  int eventBase = 0, errorBase = 0, major = 1, minor = 1;
  if (!XDamageQueryExtension(d, &eventBase, &errorBase) || !XDamageQueryVersion(d, &major, &minor)) {
    std::fprintf(stderr, "x11_wm_helper: the X server has no DAMAGE extension\n");
    return 2;
  }
  XSetErrorHandler(&IgnoreErrors);
  const Window root = DefaultRootWindow(d);
  XSelectInput(d, root, SubstructureNotifyMask | PropertyChangeMask);
  Window rootReturn = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(d, root, &rootReturn, &parent, &children, &count) != 0) {
    for (unsigned int i = 0; i < count; ++i) WatchWindow(d, children[i]);
    if (children != nullptr) XFree(children);
  }
  XSync(d, False);
  std::printf("ready\n");
  std::fflush(stdout);
  const Atom mark = MarkAtom(d);
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == eventBase + XDamageNotify) {
      const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(e);
      std::printf("frame %lu %lu\n", damage.drawable, damage.timestamp);
      // Empty again, so that the next drawing is reported too.
      XDamageSubtract(d, damage.damage, None, None);
    } else if (e.type == CreateNotify && e.xcreatewindow.parent == root) {
      WatchWindow(d, e.xcreatewindow.window);
    } else if (e.type == PropertyNotify && e.xproperty.atom == mark) {
      std::printf("mark %lu\n", e.xproperty.time);
    } else {
      continue;
    }
    std::fflush(stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: x11_wm_helper close|unfocus|hints|icon [WINDOW] | flood N [KIND [WINDOW]] | frames | mark\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "x11_wm_helper: cannot open the display\n");
    return 2;
  }
  const char* what = argv[1];
  const Window w = argc > 2 ? std::strtoul(argv[2], nullptr, 0) : 0;
  int rc = 2;
  if (std::strcmp(what, "frames") == 0) {
    rc = Frames(d);
  } else if (std::strcmp(what, "mark") == 0) {
    rc = Mark(d);
  } else if (std::strcmp(what, "flood") == 0) {
    rc = Flood(d, argc > 2 ? std::strtol(argv[2], nullptr, 10) : 0, argc > 3 ? argv[3] : nullptr,
               argc > 4 ? std::strtoul(argv[4], nullptr, 0) : 0);
  } else if (std::strcmp(what, "unfocus") == 0) {
    rc = XSetInputFocus(d, None, RevertToNone, CurrentTime) != 0 ? 0 : 1;
  } else if (w == 0) {
    std::fprintf(stderr, "x11_wm_helper: %s needs a window\n", what);
  } else if (std::strcmp(what, "close") == 0) {
    rc = Close(d, w);
  } else if (std::strcmp(what, "hints") == 0) {
    rc = Hints(d, w);
  } else if (std::strcmp(what, "icon") == 0) {
    rc = Icon(d, w);
  }
  XSync(d, False);
  XCloseDisplay(d);
  return rc;
}
