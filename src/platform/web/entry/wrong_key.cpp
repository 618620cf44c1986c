/* A wrong key, as the page hears of it (to buzz a phone).
 *
 * The play loop acts on a key only at a poll after a key-free one: it then
 * sets the key latch to the slot the key selected, which it otherwise holds
 * at -1 after a key-free poll or at the last slot acted on. Every poll comes
 * after a sleep, a pause, and nothing changes the state between a pause and
 * the poll after it; so when the latch has come to equal the selected slot
 * since the last pause, the game acted on a key at that poll, with the state
 * of the last pause: the card of the slot against the piles of then, judged
 * as the play loop judges it.
 */
#include "platform/web/entry/wrong_key.h"

#include "rules/rules.h"

namespace tq::web {

bool WrongKeyWatch::atPause(const GameState& g) {
  bool wrong = false;
  const bool actedSince = seen_ && keyLatch_ != selectedSlot_ && g.KeyLatch == g.SelectedSlot;
  if (actedSince && g.SelectedSlot >= 0 && g.SelectedSlot < kOpenSlots) {
    GameState then;
    then.LeftPile = leftPile_;
    then.RightPile = rightPile_;
    wrong = ChoosePile(then, RankOf(slots_[static_cast<int>(g.SelectedSlot)])) == Pile::None;
  }
  seen_ = true;
  keyLatch_ = g.KeyLatch;
  selectedSlot_ = g.SelectedSlot;
  for (int s = 0; s < kOpenSlots; ++s) slots_[s] = g.PlayerSlots[s].code;
  leftPile_ = g.LeftPile;
  rightPile_ = g.RightPile;
  return wrong;
}

}  // namespace tq::web
