/* The paused clock of the browser backend.
 *
 * Implements: the game's time as the page's time with the stretches during
 *   which the game was paused taken out, so that the game stands still while
 *   nobody can see it (a browser runs a hidden page's timers about once a
 *   second, or less) or while the player reads a menu, and goes on where it
 *   was afterwards.
 * Limitations: pure arithmetic on doubles; WebClock turns it into the tick
 *   count and the sleeps.
 * Dependencies: none, so it is tested natively and under node.
 */
#include "platform/web/paused_clock.h"

namespace tq::platform {

double PausedClock::gameTime(double now) const {
  return (paused_ ? pausedAt_ : now) - pausedFor_;
}

void PausedClock::pause(double at) {
  if (paused_) return;
  paused_ = true;
  pausedAt_ = at;
}

void PausedClock::resume(double at) {
  if (!paused_) return;
  paused_ = false;
  if (at > pausedAt_) pausedFor_ += at - pausedAt_;
}

}  // namespace tq::platform
