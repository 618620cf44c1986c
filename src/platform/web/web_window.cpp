/* The window of the browser backend.
 *
 * Implements: WindowSystem over a <canvas> of the client size (the outer size
 *   less the frame allowance, as on Linux). There is no window thread: the
 *   game runs on the browser's event loop (emscripten's Asyncify), and what a
 *   window thread would do happens on the game's own stack, as in the headless
 *   backend. The page's listeners queue the events (paint needed after the page
 *   is shown again or the canvas changed size, focus, keys, leaving the page),
 *   and after every pause of the game deliverPending hands them to the host.
 *   repaintNow paints at once; blitToWindow converts to RGBA and puts the
 *   rectangle on the canvas. What each event does to the keys and the clock is
 *   PageEvents' (hiding the page or opening a menu of it stops the clock and
 *   releases every key); after each delivery the keys move on to their next
 *   poll (the next press in line, WebKeyState). The page's optional paused
 *   hook hears of each pause and resumption, and while the game is paused
 *   waitWhilePaused holds the game's stack with no timer.
 *   The title is the page's, the small icon its favicon; leaving the page
 *   closes the window, and the process then ends.
 * Limitations: the page decides the canvas's size on the screen (whole-number
 *   scaling); the screen is the larger window's client area; a frame cannot be fixed
 *   or a page placed, so those only reach the page as notes.
 * Dependencies: web_library.js (the page side), the memory pixel surfaces.
 */
#include "platform/web/web_window.h"

#include <emscripten.h>

#include <optional>

#include "platform/kit/copy_clip.h"
#include "platform/kit/own_surface.h"
#include "platform/pixels/pixel_surface.h"
#include "platform/web/web_js.h"

namespace tq::platform {

namespace {

// The client size of the plain window before the game sets it up.
constexpr Size kDefaultClient{640, 400};
// Where the page keeps the program's 16 x 16 icon.
constexpr const char* kIconPath = "/tq316/icon16.ico";

std::string CodeNames() {
  std::string names;
  for (const PhysicalKey& k : kPhysicalKeys) {
    if (!names.empty()) names += ' ';
    names += k.code;
  }
  return names;
}

}  // namespace

void WebWindowSystem::startWindowThread(WindowEvents& events, const char* title) {
  if (events_ != nullptr) return;
  events_ = &events;
  tq_web_open(CodeNames().c_str());
  setTitle(title);
  // At the size the set-up will give it, so that the set-up changes nothing
  // (a new size clears the canvas and is painted again).
  if (expectedOuter_) {
    const Size outer = expectedOuter_();
    client_ = ClientOfOuter(outer.w, outer.h);
  } else {
    client_ = kDefaultClient;
  }
  tq_web_set_client_size(client_.w, client_.h);  // queues the first paint
  canvasBlack_ = true;
  events.onCreate();
}

bool WebWindowSystem::blitToWindow(const Surface& src, Rect from, int dx, int dy) {
  const auto& pixels = OwnSurface<PixelSurface>(src);
  std::optional<ClippedCopy> c =
      ClipCopy(from, dx, dy, {pixels.width(), pixels.height()}, client_);
  if (!c) return false;
  // A canvas just sized is opaque black, as is a surface nothing has drawn on:
  // the first paint of the BackBuffer has nothing to show.
  if (canvasBlack_ && pixels.untouched()) return true;
  canvasBlack_ = false;
  // 0x00RRGGBB words become the bytes R, G, B, 255 (a little-endian 0xFFBBGGRR).
  // Every word is written below: a larger buffer is not zeroed first.
  const std::size_t n = static_cast<std::size_t>(c->from.w) * c->from.h;
  if (n > rgbaSize_) {
    rgba_.reset(new std::uint32_t[n]);
    rgbaSize_ = n;
  }
  std::uint32_t* out = rgba_.get();
  for (int y = 0; y < c->from.h; ++y) {
    const std::uint32_t* in = pixels.row(c->from.y + y) + c->from.x;
    for (int x = 0; x < c->from.w; ++x) {
      const std::uint32_t p = in[x];
      *out++ = 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
    }
  }
  tq_web_put(reinterpret_cast<const std::uint8_t*>(rgba_.get()), c->from.w, c->from.h, c->dx,
             c->dy);
  return true;
}

void WebWindowSystem::repaintNow(Rect r) {
  if (events_ != nullptr) events_->onPaint(r);
}

void WebWindowSystem::setTitle(const char* title) {
  std::string text = title != nullptr ? title : "";
  tq_web_set_title(reinterpret_cast<const std::uint8_t*>(text.data()), static_cast<int>(text.size()));
}

void WebWindowSystem::setSmallIcon() { tq_web_set_icon(kIconPath); }

void WebWindowSystem::setFixedFrame() { tq_web_fixed_frame(); }

void WebWindowSystem::placeTopLeft(int outerW, int outerH) {
  const Size client = ClientOfOuter(outerW, outerH);
  if (client.w == client_.w && client.h == client_.h) return;  // a page has no place to change
  client_ = client;
  tq_web_set_client_size(client_.w, client_.h);  // a new size needs a paint
  canvasBlack_ = true;
}

void WebWindowSystem::expectOuterSize(std::function<Size()> expectedOuter) {
  expectedOuter_ = std::move(expectedOuter);
}

void WebWindowSystem::deliverPending() {
  if (events_ == nullptr) return;
  double batch[4 * 32];
  for (;;) {
    const int n = tq_web_take_events(batch, 32);
    for (int i = 0; i < n; ++i) {
      const double* event = batch + 4 * i;
      const web::EventEffect e = pageEvents_.apply(static_cast<int>(event[0]), static_cast<int>(event[1]),
                                                   static_cast<int>(event[2]), event[3]);
      if (e.paint) events_->onPaint({0, 0, client_.w, client_.h});
      if (e.focusOrKey) events_->onFocusOrKey();
      if (e.paused >= 0) tq_web_paused(e.paused);
      if (e.close) {
        WindowEvents* events = events_;
        events_ = nullptr;
        events->onDestroy();
        process_.exit(0);
      }
    }
    if (n < 32) break;
  }
  keys_.nextPoll(emscripten_get_now());
}

void WebWindowSystem::waitWhilePaused() {
  while (time_.paused() && events_ != nullptr) {
    tq_web_wait(-1);
    deliverPending();
  }
}

}  // namespace tq::platform
