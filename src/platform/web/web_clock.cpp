/* The millisecond clock of the browser backend.
 *
 * Implements: tickCount as performance.now() in whole milliseconds, cut to 32
 *   bits; sleep as emscripten_sleep, which unwinds the game's stack into the
 *   browser's event loop (Asyncify) and resumes it when the time is up. The
 *   page's events that came in meanwhile are then delivered to the host on the
 *   game's stack, before sleep returns. No lock of the host is held across a
 *   sleep: the game never sleeps while it holds the BackBuffer.
 * Limitations: timers of a hidden page run about once a second, so the game
 *   all but stops while its page is in the background.
 * Dependencies: emscripten (emscripten_get_now, emscripten_sleep).
 */
#include "platform/web/web_clock.h"

#include <emscripten.h>

#include <cstdint>

namespace tq::platform {

Tick WebClock::tickCount() {
  return static_cast<Tick>(static_cast<std::uint64_t>(emscripten_get_now()));
}

void WebClock::sleep(std::uint32_t ms) {
  emscripten_sleep(ms);
  window_.deliverPending();
}

}  // namespace tq::platform
