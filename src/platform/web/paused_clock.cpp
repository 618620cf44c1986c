/* The paused clock of the browser backend.
 *
 * Implements: the game's time as the page's time with the stretches during
 *   which the page was hidden taken out, so that the game stands still while
 *   nobody can see it (a browser runs a hidden page's timers about once a
 *   second, or less) and goes on where it was when the page shows again.
 * Limitations: pure arithmetic on doubles; WebClock turns it into the tick
 *   count and the sleeps.
 * Dependencies: none, so it is tested natively and under node.
 */
#include "platform/web/paused_clock.h"

namespace tq::platform {

double PausedClock::gameTime(double now) const {
  return (hidden_ ? hiddenAt_ : now) - hiddenFor_;
}

void PausedClock::hide(double at) {
  if (hidden_) return;
  hidden_ = true;
  hiddenAt_ = at;
}

void PausedClock::show(double at) {
  if (!hidden_) return;
  hidden_ = false;
  if (at > hiddenAt_) hiddenFor_ += at - hiddenAt_;
}

}  // namespace tq::platform
