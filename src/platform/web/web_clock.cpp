/* The millisecond clock of the browser backend.
 *
 * Implements: tickCount as the game's time in whole milliseconds from a start
 *   that differs between visits (as a computer's uptime does: the game seeds
 *   its deals from the tick count, and a page's own time starts at its load,
 *   so two loads would otherwise often deal alike), cut to 32 bits:
 *   performance.now() less the stretches during which the game was paused
 *   (PausedClock), so the clock stands still while nobody sees the game or
 *   the player reads a menu, and goes on from the same value afterwards.
 *   sleep unwinds the game's stack into the browser's event loop (Asyncify)
 *   and resumes it when the time is up; the page's events that came in
 *   meanwhile are then delivered to the host on the game's stack. A sleep
 *   never ends early for an event: the game's pace is its own, and a poll
 *   reads its keys no sooner than its time. But it ends on time even while a
 *   touch holds the browser's timers back (Chromium does so for up to 100 ms
 *   from a touchstart, which put that much between a tap and its card): the
 *   page's side then ends it with messages of its own (tq_web_wait). A sleep
 *   ends only when the game's time has moved on by the time asked: while the
 *   game is paused it waits, with no timer, for the page's next event, then
 *   sleeps what is left. No lock of the host is held across a sleep: the game never
 *   sleeps while it holds the BackBuffer.
 *   sleepUnlessSet hands over the events already queued first: the window's
 *   first paint is queued when the window is made, so the start-up's wait for
 *   it ends at once instead of after a whole sleep; otherwise it sleeps in
 *   steps of a millisecond, as the other backends wait, and ends when an event
 *   has set the word or the time is up.
 * Limitations: a pause comes to the game at the end of the wait it was in,
 *   which a hidden page's timers end about once a second; the clock is
 *   stopped from the moment of the pause all the same. A sleep may end up to
 *   a millisecond early by the page's time, where the browser's timer fires
 *   early. The tick count wraps after 49.7 days of play, as the game's own
 *   does, and the game counts ticks with a wrapping difference.
 * Dependencies: emscripten (emscripten_get_now), web_library.js.
 */
#include "platform/web/web_clock.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/web/web_js.h"

namespace tq::platform {

namespace {

// What a browser's timer may fall short of its time; no sleep again for it.
constexpr double kTimerSlackMs = 1.0;

}  // namespace

double WebClock::now() const { return time_.gameTime(emscripten_get_now()); }

Tick WebClock::tickCount() {
  return static_cast<Tick>(start_ + static_cast<std::uint64_t>(now()));
}

void WebClock::sleep(std::uint32_t ms) {
  const double end = now() + ms;
  tq_web_wait(static_cast<int>(std::min<std::uint32_t>(ms, 0x7FFFFFFF)));
  window_.deliverPending();
  for (;;) {
    window_.waitWhilePaused();
    const double left = end - now();
    if (left < kTimerSlackMs) return;
    tq_web_wait(static_cast<int>(std::ceil(left)));
    window_.deliverPending();
  }
}

void WebClock::sleepUnlessSet(std::uint32_t ms, const std::atomic<std::uint32_t>& word) {
  const double end = now() + ms;
  window_.deliverPending();
  while (word.load() == 0) {
    window_.waitWhilePaused();
    const double left = end - now();
    if (left < kTimerSlackMs) return;
    tq_web_wait(static_cast<int>(std::min(1.0, std::ceil(left))));
    window_.deliverPending();
  }
}

}  // namespace tq::platform
