/* The millisecond clock of the browser backend.
 *
 * Implements: tickCount as the game's time in whole milliseconds, cut to 32
 *   bits: performance.now() less the stretches during which the page was
 *   hidden (PausedClock), so the clock stands still while nobody sees the game
 *   and goes on from the same value when the page shows again. sleep unwinds
 *   the game's stack into the browser's event loop (emscripten_sleep,
 *   Asyncify) and resumes it when the time is up; the page's events that came
 *   in meanwhile are then delivered to the host on the game's stack. A sleep
 *   ends only when the game's time has moved on by the time asked: while the
 *   page is hidden it waits, with no timer, for the page's next event (being
 *   shown again, or left), then sleeps what is left. No lock of the host is
 *   held across a sleep: the game never sleeps while it holds the BackBuffer.
 *   sleepUnlessSet hands over the events already queued first: the window's
 *   first paint is queued when the window is made, so the start-up's wait for
 *   it ends at once instead of after a whole sleep; otherwise it sleeps in
 *   steps of a millisecond, as the other backends wait, and ends when an event
 *   has set the word or the time is up.
 * Limitations: a hiding comes to the game at the end of the timer it was
 *   sleeping on, which a hidden page runs about once a second; the clock is
 *   stopped from the moment of the hiding all the same. A sleep may end up to
 *   a millisecond early by the page's time, where the browser's timer fires
 *   early.
 * Dependencies: emscripten (emscripten_get_now, emscripten_sleep), web_library.js.
 */
#include "platform/web/web_clock.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>


namespace tq::platform {

namespace {

// What a browser's timer may fall short of its time; no sleep again for it.
constexpr double kTimerSlackMs = 1.0;

}  // namespace

double WebClock::now() const { return time_.gameTime(emscripten_get_now()); }

Tick WebClock::tickCount() {
  return static_cast<Tick>(static_cast<std::uint64_t>(now()));
}

void WebClock::sleep(std::uint32_t ms) {
  const double end = now() + ms;
  emscripten_sleep(ms);
  window_.deliverPending();
  for (;;) {
    window_.waitWhileHidden();
    const double left = end - now();
    if (left < kTimerSlackMs) return;
    emscripten_sleep(static_cast<unsigned>(std::ceil(left)));
    window_.deliverPending();
  }
}

void WebClock::sleepUnlessSet(std::uint32_t ms, const std::atomic<std::uint32_t>& word) {
  const double end = now() + ms;
  window_.deliverPending();
  while (word.load() == 0) {
    window_.waitWhileHidden();
    const double left = end - now();
    if (left < kTimerSlackMs) return;
    emscripten_sleep(static_cast<unsigned>(std::min(1.0, std::ceil(left))));
    window_.deliverPending();
  }
}

}  // namespace tq::platform
