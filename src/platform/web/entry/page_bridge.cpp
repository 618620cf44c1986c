/* The page's side of the game's pauses: the LCD's text when it changed, a
 * wrong key when the game acted on one, and the presses still waiting in the
 * key state forgotten when a screen comes that any key ends at once (GAME
 * OVER, the title): the taps of a hurried last play must not end it before
 * the player has seen it.
 */
#include "platform/web/entry/page_bridge.h"

namespace tq::web {

void PageBridge::atPause() {
  feed_.flush();
  const LcdInfo info = feed_.info();
  if ((info.gameOver && !gameOver_) || (info.title && !title_)) keys_.dropWaiting();
  gameOver_ = info.gameOver;
  title_ = info.title;
  if (wrongKeys_.atPause(state_) && wrongKey_) wrongKey_();
}

}  // namespace tq::web
