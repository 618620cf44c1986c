/* The friend game's link of the browser backend.
 *
 * Implements: Link over the page's WebSocket (web_link.js): the page's side
 *   reads each of the server's text frames from its JSON, checks it as
 *   exactly as the native reader does, and queues it as a few numbers; next()
 *   takes them (link_numbers.h). A wait unwinds the game's stack into the
 *   browser's event loop like a sleep, but a link event ends it at once: a
 *   state the server sends is drawn as soon as it comes instead of at the
 *   next 5 ms poll. The page's events (keys, visibility) that came meanwhile
 *   are delivered after it, as after every sleep, and while the game stands
 *   still (the page hidden, a menu open) the wait lasts until it goes on:
 *   the link's events wait for it in their queue. Reconnecting a lost
 *   connection and telling the server that the page is hidden are the page
 *   side's (web_link.js), so the game sees one connection.
 * Limitations: one connection at a time, as the layer has it.
 * Dependencies: emscripten, web_link.js, the window and the paused clock.
 */
#include "platform/web/web_link.h"

#include <emscripten.h>

#include <cmath>

#include "platform/web/link_numbers.h"
#include "platform/web/web_link_js.h"

namespace tq::platform {

namespace {

// What a browser's timer may fall short of its time (as the clock's sleep).
constexpr double kTimerSlackMs = 1.0;
// A Room frame's "CODE TOKEN" and its NUL.
constexpr int kTextSize = 64;

}  // namespace

void WebLink::open(const std::string& url) { tq_web_link_open(url.c_str()); }

void WebLink::send(const std::string& text) { tq_web_link_send(text.c_str()); }

void WebLink::close() { tq_web_link_close(); }

std::optional<LinkEvent> WebLink::next() {
  double numbers[web::kLinkNumbers] = {};
  char text[kTextSize] = {};
  std::optional<LinkEvent> e;
  while (tq_web_link_take(numbers, text, kTextSize) != 0) {
    if (web::ReadLinkEvent(numbers, text, e.emplace())) return e;
  }
  e.reset();
  return e;
}

void WebLink::wait(std::uint32_t ms) {
  const double end = time_.gameTime(emscripten_get_now()) + ms;
  while (tq_web_link_pending() == 0) {
    const double left = end - time_.gameTime(emscripten_get_now());
    if (left < kTimerSlackMs) return;
    tq_web_link_wait(static_cast<int>(std::ceil(left)));
    window_.deliverPending();
    window_.waitWhilePaused();
  }
}

}  // namespace tq::platform
