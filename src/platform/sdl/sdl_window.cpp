/* The window of the SDL backend and the thread that owns it.
 *
 * Implements: WindowSystem. A detached window thread starts SDL's video part,
 *   creates the one window, and waits for SDL events, which it hands to the
 *   host's WindowEvents: paints, focus and keys (also written into the key
 *   table), and the close, after which it ends the process with exit code 0.
 *   Every event but a close, a paint and a request is taken at SDL's event
 *   filter as SDL makes it (keys, buttons and focus carried out there,
 *   motion and the rest dropped), so that a flood of them never fills SDL's
 *   queue, and X11's queue is cut down as SDL reads it (sdl_event_flood.cpp).
 *   A display that goes away ends the process with one line on stderr and
 *   exit code 1 (sdl_display_loss.cpp).
 *   Pixels reach the window through SDL's window surface, a plain memory
 *   framebuffer (no renderer, no vsync), updated one rectangle at a time.
 *   The rows of the host's picture under the client area are made resident
 *   in the background as the window is shown (posix/resident_soon.h).
 *   On a screen of a higher pixel density the window is the game's client
 *   size times a whole factor (the desktop's or the display's DPI / 96
 *   rounded down, at most
 *   what fits its usable area; 1 where the system enlarges windows itself),
 *   and every rectangle is enlarged by it on its way, pixel by pixel; the
 *   factor is picked again when the window moves to another display. A
 *   window that does not fit the usable area even at 1 falls back to the
 *   small window (allowFallbackOuterSize) at the largest factor that fits,
 *   or at 1, and says so on stderr. A mouse
 *   button or a touch held on a key drawn on the device picture holds that
 *   key (only on the generated picture, whose keys are known). The window's
 *   class and app id are tq316-speed, the name of the desktop entry whose
 *   icon Wayland shows.
 *   Calls from other threads (repaintNow and the window set-up) are carried
 *   out by the window thread while the caller waits: handed straight over
 *   (kit/hand_off.h) while the window thread lingers after a paint or a
 *   call, for a millisecond or so, as the next of a run comes (on X11 an SDL
 *   user event would wake it through the X server), else posted as an SDL
 *   user event. Meanwhile the window's events wait that long; the caller
 *   spins for a paint's time before it sleeps.
 * Limitations: SDL video runs on a thread other than main, which X11 and
 *   Wayland allow but macOS does not. The frame sizes of placeTopLeft are those
 *   of a Windows window; other desktops draw their own frame around the client
 *   size derived from them. The position (0, 0) is a request that the window
 *   manager may adjust. The screen size is that of display 0 at start.
 * Dependencies: SDL2 (video, events), the memory pixel surfaces.
 */
#include "platform/sdl/sdl_window.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/kit/copy_clip.h"
#include "platform/kit/drawn_keys.h"
#include "platform/kit/hand_off.h"
#include "platform/kit/own_surface.h"
#include "platform/kit/printable.h"
#include "platform/kit/scaled_copy.h"
#include "platform/pixels/pixel_surface.h"
#include "platform/posix/resident_soon.h"
#include "platform/sdl/sdl_caption.h"
#include "platform/sdl/sdl_colour_depth.h"
#include "platform/sdl/sdl_desktop_dpi.h"
#include "platform/sdl/sdl_display_loss.h"
#include "platform/sdl/sdl_event_flood.h"
#include "platform/sdl/sdl_out_of_memory.h"
#include "platform/sdl/sdl_start_guard.h"
#include "platform/sdl/sdl_wayland_probe.h"
#include "platform/sdl/sdl_x11_probe.h"

namespace tq::platform {

namespace {

// The client size of the plain window when the game tells none beforehand.
constexpr Size kDefaultClient{640, 400};
// Used only when the display cannot tell its size.
constexpr Size kFallbackScreen{1920, 1080};
// The pointer that the mouse holds a key with (touches have their own ids).
constexpr std::int64_t kMousePointer = -1;
// The DPI of a screen at which the game's pixels are the screen's.
constexpr float kBaseDpi = 96.0f;
// How long the window thread waits for the next request after one, first
// spinning, then asleep (the game thread's draws and set-up calls come in
// runs microseconds apart; the glyphs are loaded in half a millisecond before
// the title's first), before it goes back to the window's events, and how
// long the game thread spins for a request to be done (a glyph's paint takes
// some 50 us) before it sleeps.
constexpr std::chrono::microseconds kLingerSpinning{100};
constexpr std::chrono::microseconds kLingerAsleep{1000};
constexpr std::chrono::microseconds kSpinForDone{500};

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

// Asks the compositor first; one that will do is watched from then on, while
// the game is on it: SDL can hang on a dead compositor before its window
// exists (inside libdecor), where the window's own watch cannot start yet.
std::atomic<bool> gOnWayland{false};  // the compositor asked is the game's display
std::string WaylandUnusable() {
  int socket = -1;
  std::string why = WaylandDisplayUnusable(socket);
  if (socket >= 0) {
    gOnWayland.store(true);
    WatchTheDisplaySocket(socket, gOnWayland);
  }
  return why;
}

// The game's own question to the X server (sdl_x11_probe.h), its answered
// connection closed once SDL has started (or failed to) on its own.
class AskedX {
 public:
  std::string ask() { return XDisplayUnanswered(std::getenv("DISPLAY"), answered_); }
  ~AskedX() {
    if (answered_ >= 0) close(answered_);
  }

 private:
  int answered_ = -1;
};

// Starts SDL's video on a real display. Left to itself, SDL falls back to
// drivers that show nothing (offscreen, dummy) when there is no display, and
// the game would play on unseen; those are used only when SDL_VIDEODRIVER
// names them. Wayland is tried only where a compositor is named, so that a
// machine without one gets no complaint from the Wayland library, and only
// once the compositor has shown that it has what SDL needs (SDL crashes on one
// without a seat); the X display is tried next. Either is first asked whether
// it answers at all, with a deadline (libX11 and SDL wait for ever).
bool StartVideo() {
  const char* named = std::getenv("SDL_VIDEODRIVER");
  AskedX asked;
  if (IsSet("SDL_VIDEODRIVER")) {
    std::string why;
    if (std::string(named) == "wayland") why = WaylandUnusable();
    if (std::string(named) == "x11" && IsSet("DISPLAY")) why = asked.ask();
    if (!why.empty()) {
      SDL_SetError("%s", why.c_str());
      return false;
    }
    if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
    gOnWayland.store(false);
    return false;
  }
  // The Wayland library finds its compositor through XDG_RUNTIME_DIR unless
  // WAYLAND_DISPLAY is a full path, and complains on stderr without it.
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool waylandUsable = IsSet("WAYLAND_DISPLAY") && (wayland[0] == '/' || IsSet("XDG_RUNTIME_DIR"));
  std::string failed;  // why each display named could not be used
  const auto add = [&failed](const std::string& why) { failed += (failed.empty() ? "" : "; ") + why; };
  const int drivers = SDL_GetNumVideoDrivers();
  for (int i = 0; i < drivers; ++i) {
    const std::string name = SDL_GetVideoDriver(i);
    if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
    if (name == "x11" && !IsSet("DISPLAY")) continue;
    if (name == "wayland" && !waylandUsable) continue;
    const std::string why = name == "wayland" ? WaylandUnusable() : name == "x11" ? asked.ask() : std::string();
    if (!why.empty()) {
      add(why);
      continue;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, name.c_str());
    if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
    gOnWayland.store(false);  // whichever failed, the game is not on Wayland
    if (name == "x11") add(std::string("the X display \"") + std::getenv("DISPLAY") + "\" did not answer");
    if (name == "wayland") add(std::string("the Wayland display \"") + wayland + "\" did not answer");
  }
  if (!failed.empty()) {
    SDL_SetError("%s", failed.c_str());
  } else if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) {
    SDL_SetError("neither DISPLAY nor WAYLAND_DISPLAY is set");
  }
  return false;
}

// Whether SDL's queue holds an event still to come that paints the whole
// client area again.
bool WholePaintQueued() {
  SDL_Event queued[8];
  const int n = SDL_PeepEvents(queued, 8, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
  for (int i = 0; i < n; ++i) {
    switch (queued[i].window.event) {
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_RESIZED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_RESTORED:
        return true;
      default:
        break;
    }
  }
  return false;
}

}  // namespace

struct SdlWindowSystem::Request {
  enum class Kind { Paint, Title, Icon, FixedFrame, Place };
  explicit Request(Kind k) : kind(k) {}
  Kind kind;
  Rect rect{};        // Paint
  std::string title;  // Title, already UTF-8
  Size client{};      // Place
  // Written under doneMutex_; a waiter that spins looks at it without.
  std::atomic<bool> done{false};
};

void SdlWindowSystem::expectOuterSize(std::function<Size()> expectedOuter) {
  expectedOuter_ = std::move(expectedOuter);
}

void SdlWindowSystem::allowFallbackOuterSize(Size outer) { fallback_ = ClientOfOuter(outer.w, outer.h); }

void SdlWindowSystem::startWindowThread(WindowEvents& events, const char* title) {
  if (started_.exchange(true)) return;
  EndUnlessRoomForTheDisplay();
  std::thread([this, &events, t = std::string(title != nullptr ? title : "")] {
    run(events, t);
  }).detach();
}

Size SdlWindowSystem::screenSize() { return {screenW_.load(), screenH_.load()}; }

bool SdlWindowSystem::isWindowThread() const {
  return windowThread_.load() == std::this_thread::get_id();
}

void SdlWindowSystem::failToOpen() {
  EndIfSdlRanOutOfMemory();
  // Through the one ending of a lost display: a compositor that dies as the
  // game starts may be found gone by its watcher at the same moment.
  // The names in it come from the environment, and may hold anything.
  const std::string line = "TQ-316 SPEED: cannot open a display: " + Printable(SDL_GetError()) + "\n";
  std::fflush(nullptr);
  EndWithLine(line.c_str(), line.size());
}

void SdlWindowSystem::run(WindowEvents& events, const std::string& title) {
  windowThread_.store(std::this_thread::get_id());
  events_ = &events;
  // SDL holds the screen saver off by default, as a video player would; this
  // is an ordinary window.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // SDL would turn SIGINT and SIGTERM into a quit event that waits, unseen,
  // until the next window event wakes this thread; the default action ends
  // the process at once instead.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The desktop entry's name: the desktop finds the window's icon and entry by it.
  SDL_SetHint("SDL_VIDEO_X11_WMCLASS", "tq316-speed");
  SDL_SetHint("SDL_VIDEO_WAYLAND_WMCLASS", "tq316-speed");
  EndTheProcessWhenTheXConnectionBreaks();
  std::optional<DisplayStartGuard> starting(std::in_place);
  if (!StartVideo()) return failToOpen();
  // A plain memory framebuffer where the system has one (X11's shared
  // memory): no GPU context, and nothing waits for vsync. Wayland has none,
  // and SDL's window surface there is a texture of a renderer.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && std::string(driver) == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

  SDL_DisplayMode mode;
  const bool known = SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0;
  screenW_.store(known ? mode.w : kFallbackScreen.w);
  screenH_.store(known ? mode.h : kFallbackScreen.h);

  // Made where and at the size the game's set-up will ask for (as the
  // settings file has it now, when the game said how to tell): changing them later costs a new window surface, and
  // SDL's move waits for the X server to report it.
  client_ = kDefaultClient;
  if (expectedOuter_) {
    const Size outer = expectedOuter_();
    client_ = ClientOfOuter(outer.w, outer.h);
  }
  wanted_ = client_;
  window_ = SDL_CreateWindow(WindowTitleUtf8(title.c_str()).c_str(), 0, 0, client_.w, client_.h,
                             SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) return failToOpen();
  // From here on a display that hangs up ends the game, wherever SDL waits.
  WatchTheDisplayConnection(window_);
  SDL_SetEventFilter(&SdlWindowSystem::filter, this);
  eventFlood_.attach(window_);
  fitTheScreen(false);
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) {
    if (const std::string why = UnusableColourDepth(window_); !why.empty()) SDL_SetError("%s", why.c_str());
    return failToOpen();
  }
  // The surface is fresh pages too (X11's shared memory), which the first
  // paint would fault in one by one; they are made resident while the window
  // is being shown.
  MakeResidentSoon(surface->pixels, static_cast<std::size_t>(surface->pitch), static_cast<std::size_t>(surface->pitch),
                   surface->h);
  starting.reset();
  // The game polls keys; no text input, so no input method pops up either.
  SDL_StopTextInput();

  const Uint32 type = SDL_RegisterEvents(1);
  requestEvent_.store(type != static_cast<Uint32>(-1) ? type : static_cast<Uint32>(SDL_USEREVENT));
  accepting_.store(true, std::memory_order_release);

  events.onCreate();
  SDL_ShowWindow(window_);

  // An error from SDL ends the loop like a close does.
  SDL_Event e;
  while (SDL_WaitEvent(&e) == 1 && handle(e)) {
  }
  accepting_.store(false);
  events.onDestroy();
  process_.exit(0);
}

bool SdlWindowSystem::handle(const SDL_Event& e) {
  if (e.type == requestEvent_.load()) {
    serve(*static_cast<Request*>(e.user.data1));
    serveTheRunsRequests();
    return true;
  }
  switch (e.type) {
    case SDL_QUIT:
      // Under Wayland a lost compositor comes as a quit with no close before it.
      if (WaylandConnectionBroken(window_)) EndForLostDisplay();
      return false;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          return false;
        // After a change of size SDL makes a new window surface; blitToWindow
        // fetches the surface afresh on every call, so it always has the new one.
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
          // The window shown comes with its exposure right behind: one paint
          // of the whole client area serves both.
          if (WholePaintQueued()) break;
          paint(wholeClient());
          serveTheRunsRequests();
          break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          // Another display may have another pixel density.
          fitTheScreen(true);
          break;
        default:
          break;
      }
      return true;
    default:
      return true;
  }
}

// SDL's event filter, where SDL makes its events: on the window thread every
// event that need not wait for the loop is taken here, never queued, so that
// a flood of them can neither fill SDL's queue (SDL drops what comes after
// 65,535 events, a close too) nor hold up the close behind it. Requests from
// the game thread come through here on that thread, and go into the queue.
int SdlWindowSystem::filter(void* self, SDL_Event* e) {
  auto& window = *static_cast<SdlWindowSystem*>(self);
  if (!window.isWindowThread()) return 1;
  return window.takeAtOnce(*e) ? 0 : 1;
}

bool SdlWindowSystem::takeAtOnce(const SDL_Event& e) {
  switch (e.type) {
    case SDL_SYSWMEVENT:  // an X event that SDL is about to handle
      eventFlood_.shorten();
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      keys_.onKey(e.key.keysym.scancode, e.type == SDL_KEYDOWN, e.key.repeat != 0);
      return true;
    case SDL_MOUSEBUTTONDOWN:
      // SDL also turns touches into mouse events; the touches come on their own.
      if (e.button.which != SDL_TOUCH_MOUSEID) press(kMousePointer, e.button.x, e.button.y);
      return true;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID) keys_.releasePointer(kMousePointer);
      return true;
    case SDL_FINGERDOWN: {
      int w = 0, h = 0;
      SDL_GetWindowSize(window_, &w, &h);
      press(static_cast<std::int64_t>(e.tfinger.fingerId), static_cast<int>(e.tfinger.x * w),
            static_cast<int>(e.tfinger.y * h));
      return true;
    }
    case SDL_FINGERUP:
      keys_.releasePointer(static_cast<std::int64_t>(e.tfinger.fingerId));
      return true;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERMOTION:
    case SDL_MULTIGESTURE:
    case SDL_DOLLARGESTURE:
    case SDL_KEYMAPCHANGED:
      return true;  // nothing the game does anything with
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Keys released while another window has the keyboard would stay down.
          keys_.releaseAll();
          return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          return true;
        case SDL_WINDOWEVENT_CLOSE:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          return false;  // for handle; SDL keeps only the last of each pending paint
        default:
          return true;  // moves, crossings, minimising: nothing the game does anything with
      }
    default:
      return false;  // the quit, and whatever else SDL says
  }
}

void SdlWindowSystem::serve(Request& request) {
  carryOut(request);
  {
    std::lock_guard lock(doneMutex_);
    request.done.store(true, std::memory_order_release);  // the waiter may free it from here on
  }
  doneCv_.notify_all();
}

void SdlWindowSystem::serveTheRunsRequests() {
  while (void* request = handOff_.linger(kLingerSpinning, kLingerAsleep)) {
    serve(*static_cast<Request*>(request));
  }
}

void SdlWindowSystem::carryOut(Request& request) {
  switch (request.kind) {
    case Request::Kind::Paint:
      paint(request.rect);
      break;
    case Request::Kind::Title:
      SDL_SetWindowTitle(window_, request.title.c_str());
      break;
    case Request::Kind::Icon: {
      auto& pixels = ProgramIconPixels();
      // SDL copies the pixels, so the surface may wrap the constant table.
      SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
          const_cast<std::uint32_t*>(pixels.data()), kIconSide, kIconSide, 32,
          kIconSide * 4, SDL_PIXELFORMAT_ARGB8888);
      if (icon != nullptr) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
      }
      break;
    }
    case Request::Kind::FixedFrame:
      SDL_SetWindowResizable(window_, SDL_FALSE);
      break;
    case Request::Kind::Place: {
      wanted_ = request.client;
      fitTheScreen(false);
      int x = -1, y = -1;
      SDL_GetWindowPosition(window_, &x, &y);
      if (x != 0 || y != 0) SDL_SetWindowPosition(window_, 0, 0);
      break;
    }
  }
}

void SdlWindowSystem::paint(Rect r) {
  events_->onPaint(r);
  // The host has set its WindowReady word: a start-up waiting on it goes on now.
  clock_.wake();
}

Rect SdlWindowSystem::wholeClient() {
  const SDL_Surface* dst = window_ != nullptr ? SDL_GetWindowSurface(window_) : nullptr;
  if (dst == nullptr || client_.w <= 0) return {0, 0, client_.w, client_.h};
  // As blitToWindow enlarges: a part of a pixel at the edge is a whole one.
  const int factor = std::max(1, dst->w / client_.w);
  return {0, 0, (dst->w + factor - 1) / factor, (dst->h + factor - 1) / factor};
}

int SdlWindowSystem::densityFactor() const {
  int w = 0, h = 0, pixelsW = 0, pixelsH = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GetWindowSizeInPixels(window_, &pixelsW, &pixelsH);
  // A system that enlarges windows itself gives the window more pixels than
  // units; the window surface has them all and blitToWindow fills them.
  if (w > 0 && pixelsW >= 2 * w) return 1;
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  // The desktop's own scale first (X11 desktops publish it as a DPI), else
  // the display's density as SDL measures it.
  float dpi = DesktopDpi(window_);
  if (dpi <= 0 && SDL_GetDisplayDPI(display, nullptr, &dpi, nullptr) != 0) dpi = 0;
  // Rounded down: a screen of 1.5 times the density keeps the game's pixels.
  return dpi > kBaseDpi ? static_cast<int>(dpi / kBaseDpi + 0.01f) : 1;
}

void SdlWindowSystem::fitTheScreen(bool displayChanged) {
  const int density = densityFactor();
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  // Asked once per display (under X11 a round trip to the server).
  if (displayChanged || !usable_ || usableOf_ != display) {
    SDL_Rect area;
    usable_.reset();
    if (SDL_GetDisplayUsableBounds(display, &area) == 0 && area.w > 0 && area.h > 0) usable_ = Size{area.w, area.h};
    usableOf_ = display;
  }
  // The largest whole factor up to the density's at which `client` fits; 0 for none.
  const auto largest = [&](Size client) {
    for (int k = density; k >= 1; --k) {
      if (!usable_ || (client.w * k <= usable_->w && client.h * k <= usable_->h)) return k;
    }
    return 0;
  };
  Size client = wanted_;
  int factor = largest(wanted_);
  const bool fallBack = factor == 0 && fallback_.w > 0 && fallback_.h > 0 &&
                        (fallback_.w < wanted_.w || fallback_.h < wanted_.h);
  if (fallBack) {
    client = fallback_;
    factor = largest(fallback_);
    if (!saidFallback_) {
      saidFallback_ = true;
      std::fprintf(stderr,
                   "TQ-316 SPEED: the window of %d x %d does not fit the screen's %d x %d: the small window "
                   "(%d x %d) is shown instead%s\n",
                   wanted_.w, wanted_.h, usable_->w, usable_->h, client.w, client.h,
                   factor > 1 ? (", enlarged " + std::to_string(factor) + " times").c_str() : "");
    }
  }
  client_ = client;
  windowScale_ = std::max(1, factor);
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  // The same size again would still make SDL a new window surface.
  if (w != client_.w * windowScale_ || h != client_.h * windowScale_) {
    SDL_SetWindowSize(window_, client_.w * windowScale_, client_.h * windowScale_);
  }
}

void SdlWindowSystem::press(std::int64_t pointer, int windowX, int windowY) {
  if (!deviceIsGenerated()) return;
  keys_.holdByPointer(pointer, DrawnKeyAt(GeneratedKeyboard(), windowX / windowScale_, windowY / windowScale_));
}

bool SdlWindowSystem::deviceIsGenerated() {
  if (!generatedDevice_) generatedDevice_ = ShowsGeneratedKeyboard(files_);
  return *generatedDevice_;
}

void SdlWindowSystem::onWindowThread(Request& request) {
  if (isWindowThread()) {
    carryOut(request);
    return;
  }
  // Before the window exists, or once it is going, there is nobody to serve
  // the request; when the window goes the process ends, waiters and all.
  if (!accepting_.load(std::memory_order_acquire)) return;
  if (!handOff_.offer(&request)) {
    SDL_Event e{};
    e.type = requestEvent_.load();
    e.user.type = e.type;
    e.user.data1 = &request;
    if (SDL_PushEvent(&e) != 1) return;
  }
  // Most requests are done within a paint's time, sooner than this thread
  // would be woken from a sleep.
  const auto done = [&] { return request.done.load(std::memory_order_acquire); };
  if (!SpinUntil(done, kSpinForDone)) {
    std::unique_lock lock(doneMutex_);
    doneCv_.wait(lock, done);
  }
}

bool SdlWindowSystem::blitToWindow(const Surface& src, Rect from, int dx, int dy) {
  if (!isWindowThread() || window_ == nullptr) return false;
  SDL_Surface* dst = SDL_GetWindowSurface(window_);
  if (dst == nullptr) return false;
  const auto& pixels = OwnSurface<PixelSurface>(src);
  // The surface holds the client size times the factor, whoever enlarged it.
  const int factor = client_.w > 0 ? std::max(1, dst->w / client_.w) : 1;
  std::optional<Rect> area;
  if (dst->format->format == SDL_PIXELFORMAT_XRGB8888) {
    // Our own pixel format: the common case, copied (and enlarged) row by row.
    if (SDL_MUSTLOCK(dst) && SDL_LockSurface(dst) != 0) return false;
    const PixelRows in{reinterpret_cast<std::uint8_t*>(const_cast<std::uint32_t*>(pixels.row(0))),
                       pixels.width() * 4, {pixels.width(), pixels.height()}};
    const PixelRows out{static_cast<std::uint8_t*>(dst->pixels), dst->pitch, {dst->w, dst->h}};
    // Nothing drawn yet (the first paint): black, without a pass over the
    // picture's fresh pages.
    area = pixels.untouched() ? BlackScaled(in.size, from, out, dx, dy, factor)
                              : CopyScaled(in, from, out, dx, dy, factor);
    if (SDL_MUSTLOCK(dst)) SDL_UnlockSurface(dst);
  } else if (std::optional<ClippedCopy> c = ClipCopy(from, dx, dy, {pixels.width(), pixels.height()},
                                                      Size{dst->w / factor, dst->h / factor})) {
    // Any other format of the display: SDL converts (and enlarges, nearest
    // neighbour: a surface blit never smooths) while it copies.
    if (SDL_Surface* wrap = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint32_t*>(pixels.row(c->from.y) + c->from.x), c->from.w, c->from.h, 32,
            pixels.width() * 4, SDL_PIXELFORMAT_XRGB8888)) {
      SDL_Rect to{c->dx * factor, c->dy * factor, c->from.w * factor, c->from.h * factor};
      if (SDL_BlitScaled(wrap, nullptr, dst, &to) == 0) area = Rect{to.x, to.y, to.w, to.h};
      SDL_FreeSurface(wrap);
    }
  }
  if (!area) return false;
  const SDL_Rect update{area->x, area->y, area->w, area->h};
  return SDL_UpdateWindowSurfaceRects(window_, &update, 1) == 0;
}

void SdlWindowSystem::willPaintFrom(const Surface& picture) {
  // The host's picture of the screen is made of fresh pages, which the first
  // draws onto the client area (and their paints) would each wait for: its
  // rows there are made resident while the window is being shown. Only the
  // part of each row under the window: the rest, on a wide screen pages of
  // their own, the host writes only when something reaches for it.
  const auto& pixels = OwnSurface<PixelSurface>(picture);
  const int rows = std::min(pixels.height(), client_.h);
  const int columns = std::min(pixels.width(), client_.w);
  if (rows > 0 && columns > 0) {
    MakeResidentSoon(pixels.row(0), static_cast<std::size_t>(pixels.width()) * 4,
                     static_cast<std::size_t>(columns) * 4, rows);
  }
}

Rect SdlWindowSystem::shownArea() {
  // The window surface is the window thread's to ask about.
  if (!isWindowThread() || window_ == nullptr) return WindowSystem::shownArea();
  return wholeClient();
}

void SdlWindowSystem::repaintNow(Rect r) {
  Request request(Request::Kind::Paint);
  request.rect = r;
  onWindowThread(request);
}

void SdlWindowSystem::setTitle(const char* title) {
  Request request(Request::Kind::Title);
  request.title = WindowTitleUtf8(title);
  onWindowThread(request);
}

void SdlWindowSystem::setSmallIcon() {
  Request request(Request::Kind::Icon);
  onWindowThread(request);
}

void SdlWindowSystem::setFixedFrame() {
  Request request(Request::Kind::FixedFrame);
  onWindowThread(request);
}

void SdlWindowSystem::placeTopLeft(int outerW, int outerH) {
  Request request(Request::Kind::Place);
  request.client = ClientOfOuter(outerW, outerH);
  onWindowThread(request);
}

}  // namespace tq::platform
