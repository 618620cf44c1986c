/* The page's events, as the browser backend takes them.
 *
 * Implements: the keys of the keyboard and of the page's buttons into the key
 *   state; losing the focus releases every key (one let go of while another
 *   window has the keyboard would stay down), and so does hiding the page
 *   (nobody can let go of a key on a hidden page); hiding and showing again
 *   stop and restart the paused clock at the page time they happened.
 * Limitations: a second hiding or showing in a row changes nothing.
 * Dependencies: none of the browser, so it is tested natively and under node.
 */
#include "platform/web/page_events.h"

namespace tq::platform::web {

EventEffect PageEvents::apply(int kind, int a, int b) {
  EventEffect e;
  switch (kind) {
    case kPaint:
      e.paint = true;
      break;
    case kBlur:
      keys_.releaseAll();
      break;
    case kKeyDown:
    case kKeyUp:
      keys_.onKey(a, kind == kKeyDown, static_cast<WebKeyState::Source>(b != 0));
      break;
    case kHidden:
    case kShown: {
      const bool hide = kind == kHidden;
      if (time_.hidden() == hide) break;
      const double at = 1000.0 * a + b / 1000.0;
      if (hide) {
        time_.hide(at);
        keys_.releaseAll();
      } else {
        time_.show(at);
      }
      e.paused = hide ? 1 : 0;
      break;
    }
    case kClose:
      e.close = true;
      break;
    default:
      break;
  }
  return e;
}

}  // namespace tq::platform::web
