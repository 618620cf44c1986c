/* The window of the SDL backend and the thread that owns it.
 *
 * Implements: WindowSystem. A detached window thread starts SDL's video part,
 *   creates the one window, and waits for SDL events, which it hands to the
 *   host's WindowEvents: paints, focus and keys (also written into the key
 *   table), and the close, after which it ends the process with exit code 0.
 *   A display that goes away ends the process with one line on stderr and
 *   exit code 1 (sdl_display_loss.cpp).
 *   Pixels reach the window through SDL's window surface, a plain memory
 *   framebuffer (no renderer, no vsync), updated one rectangle at a time.
 *   Calls from other threads (showNow and the window set-up) are posted to the
 *   window thread as SDL user events, and the caller waits until they are done.
 * Limitations: SDL video runs on a thread other than main, which X11 and
 *   Wayland allow but macOS does not. The frame sizes of placeTopLeft are those
 *   of a Windows window; other desktops draw their own frame around the client
 *   size derived from them. The position (0, 0) is a request that the window
 *   manager may adjust. The screen size is that of display 0 at start.
 * Dependencies: SDL2 (video, events), the memory pixel surfaces.
 */
#include "platform/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "platform/copy_clip.h"
#include "platform/pixels/pixel_surface.h"
#include "platform/sdl/sdl_display_loss.h"
#include "platform/sdl/sdl_icon.h"
#include "platform/sdl/sdl_window_text.h"

namespace tq::platform {

namespace {

// The client size of the plain window before the game sets it up.
constexpr Size kDefaultClient{640, 400};
// Used only when the display cannot tell its size.
constexpr Size kFallbackScreen{1920, 1080};

}  // namespace

struct SdlWindowSystem::Request {
  enum class Kind { Show, Title, Icon, FixedFrame, Place };
  explicit Request(Kind k) : kind(k) {}
  Kind kind;
  Rect rect{};        // Show
  std::string title;  // Title, already UTF-8
  Size client{};      // Place
  bool done = false;  // guarded by doneMutex_
};

void SdlWindowSystem::startWindowThread(WindowEvents& events, const char* title) {
  if (started_.exchange(true)) return;
  std::thread([this, &events, t = std::string(title != nullptr ? title : "")] {
    run(events, t);
  }).detach();
}

Size SdlWindowSystem::screenSize() { return {screenW_.load(), screenH_.load()}; }

bool SdlWindowSystem::isWindowThread() const {
  return windowThread_.load() == std::this_thread::get_id();
}

void SdlWindowSystem::failToOpen() {
  std::fprintf(stderr, "TQ-316 SPEED: cannot open a display: %s\n", SDL_GetError());
  process_.exit(1);
}

void SdlWindowSystem::run(WindowEvents& events, const std::string& title) {
  windowThread_.store(std::this_thread::get_id());
  events_ = &events;
  // A plain memory framebuffer: no GPU context, and nothing waits for vsync.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // SDL holds the screen saver off by default, as a video player would; this
  // is an ordinary window.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // SDL would turn SIGINT and SIGTERM into a quit event that waits, unseen,
  // until the next window event wakes this thread; the default action ends
  // the process at once instead.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  EndTheProcessWhenTheXConnectionBreaks();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return failToOpen();

  SDL_DisplayMode mode;
  const bool known = SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0;
  screenW_.store(known ? mode.w : kFallbackScreen.w);
  screenH_.store(known ? mode.h : kFallbackScreen.h);

  window_ = SDL_CreateWindow(WindowTitleUtf8(title.c_str()).c_str(), SDL_WINDOWPOS_UNDEFINED,
                             SDL_WINDOWPOS_UNDEFINED, kDefaultClient.w, kDefaultClient.h,
                             SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr || SDL_GetWindowSurface(window_) == nullptr) return failToOpen();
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
    auto* request = static_cast<Request*>(e.user.data1);
    carryOut(*request);
    {
      std::lock_guard lock(doneMutex_);
      request->done = true;  // the waiter may free it from here on
    }
    doneCv_.notify_all();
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
          events_->onPaint();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Keys released while another window has the keyboard would stay down.
          keys_.releaseAll();
          events_->onFocusOrKey();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          events_->onFocusOrKey();
          break;
        default:
          break;
      }
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      keys_.onKey(e.key.keysym.scancode, e.type == SDL_KEYDOWN, e.key.repeat != 0);
      events_->onFocusOrKey();
      return true;
    default:
      return true;
  }
}

void SdlWindowSystem::carryOut(Request& request) {
  switch (request.kind) {
    case Request::Kind::Show:
      events_->onShow(request.rect);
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
    case Request::Kind::Place:
      SDL_SetWindowSize(window_, request.client.w, request.client.h);
      SDL_SetWindowPosition(window_, 0, 0);
      break;
  }
}

void SdlWindowSystem::onWindowThread(Request& request) {
  if (isWindowThread()) {
    carryOut(request);
    return;
  }
  // Before the window exists, or once it is going, there is nobody to serve
  // the request; when the window goes the process ends, waiters and all.
  if (!accepting_.load(std::memory_order_acquire)) return;
  SDL_Event e{};
  e.type = requestEvent_.load();
  e.user.type = e.type;
  e.user.data1 = &request;
  if (SDL_PushEvent(&e) != 1) return;
  std::unique_lock lock(doneMutex_);
  doneCv_.wait(lock, [&] { return request.done; });
}

bool SdlWindowSystem::blitToWindow(const Surface& src, Rect from, int dx, int dy) {
  if (!isWindowThread() || window_ == nullptr) return false;
  SDL_Surface* dst = SDL_GetWindowSurface(window_);
  if (dst == nullptr) return false;
  const auto& pixels = static_cast<const PixelSurface&>(src);
  std::optional<ClippedCopy> clipped =
      ClipCopy(from, dx, dy, {pixels.width(), pixels.height()}, Size{dst->w, dst->h});
  if (!clipped) return false;
  from = clipped->from;
  dx = clipped->dx;
  dy = clipped->dy;

  const std::uint32_t* in = pixels.row(from.y) + from.x;
  const int inPitch = pixels.width() * 4;
  SDL_Rect area{dx, dy, from.w, from.h};
  bool copied = false;
  if (dst->format->format == SDL_PIXELFORMAT_XRGB8888) {
    // Our own pixel format: the common case, copied row by row.
    if (SDL_MUSTLOCK(dst) && SDL_LockSurface(dst) != 0) return false;
    auto* out = static_cast<Uint8*>(dst->pixels) + dy * dst->pitch + dx * 4;
    for (int y = 0; y < from.h; ++y) {
      std::copy_n(in + static_cast<std::ptrdiff_t>(y) * pixels.width(), from.w,
                  reinterpret_cast<std::uint32_t*>(out + y * dst->pitch));
    }
    if (SDL_MUSTLOCK(dst)) SDL_UnlockSurface(dst);
    copied = true;
  } else if (SDL_Surface* wrap = SDL_CreateRGBSurfaceWithFormatFrom(
                 const_cast<std::uint32_t*>(in), from.w, from.h, 32, inPitch,
                 SDL_PIXELFORMAT_XRGB8888)) {
    // Any other format of the display: SDL converts while it copies.
    SDL_Rect to = area;
    copied = SDL_BlitSurface(wrap, nullptr, dst, &to) == 0;
    SDL_FreeSurface(wrap);
  }
  return SDL_UpdateWindowSurfaceRects(window_, &area, 1) == 0 && copied;
}

void SdlWindowSystem::showNow(Rect r) {
  Request request(Request::Kind::Show);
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
  request.client = {std::max(1, outerW - kWindowsFrameAllowance.w),
                    std::max(1, outerH - kWindowsFrameAllowance.h)};
  onWindowThread(request);
}

}  // namespace tq::platform
