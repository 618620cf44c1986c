/* The page's events, as the browser backend takes them.
 *
 * Implements: the keys of the keyboard and of the page's buttons into the key
 *   state, with their page times; losing the focus releases every key (one let
 *   go of while another window has the keyboard would stay down); the game
 *   stands still while the page is hidden or a menu of the page covers it:
 *   the paused clock stops at the page time of the first of the two and goes
 *   on at the time the last one ended, and every key is released (nobody can
 *   let go of a key on a hidden page, and keys pressed in a menu are the
 *   menu's).
 * Limitations: a second hiding, showing, opening or closing in a row changes
 *   nothing.
 * Dependencies: none of the browser, so it is tested natively and under node.
 */
#include "platform/web/page_events.h"

namespace tq::platform::web {

EventEffect PageEvents::apply(int kind, int a, int b, double at) {
  EventEffect e;
  const bool wasPaused = hidden_ || menu_;
  switch (kind) {
    case kPaint:
      e.paint = true;
      break;
    case kBlur:
      keys_.releaseAll();
      e.focusOrKey = true;
      break;
    case kFocus:
      e.focusOrKey = true;
      break;
    case kKeyDown:
    case kKeyUp:
      // A press while the game stands still is the menu's, not the game's.
      if (kind == kKeyDown && wasPaused) break;
      keys_.onKey(a, kind == kKeyDown, static_cast<WebKeyState::Source>(b != 0), at);
      e.focusOrKey = true;
      break;
    case kHidden:
    case kShown:
      hidden_ = kind == kHidden;
      break;
    case kMenuOpen:
    case kMenuClosed:
      menu_ = kind == kMenuOpen;
      break;
    case kClose:
      e.close = true;
      break;
    default:
      break;
  }
  const bool paused = hidden_ || menu_;
  if (paused != wasPaused) {
    if (paused) {
      time_.pause(at);
      keys_.releaseAll();
      e.focusOrKey = true;
    } else {
      time_.resume(at);
    }
    e.paused = paused ? 1 : 0;
  }
  return e;
}

}  // namespace tq::platform::web
