/* The key state of the browser backend.
 *
 * Implements: KeyState as counts of held physical keys per Windows virtual-key
 *   code, fed by the page's key events (KeyboardEvent.code, looked up in the
 *   table shared with the SDL backend) and by the page's touch buttons and
 *   mouse. Keys go by physical position, so the punctuation keys give the codes
 *   of the keys at the same place on a Japanese keyboard, whatever layout the
 *   system uses.
 * Every press counts: the page's events reach the game in batches, at its
 *   pauses, and a browser may hold a tap's press back until its release has
 *   come too (about 100 ms after a touchstart), so that both arrive in one
 *   batch. A virtual key whose press has been delivered and not yet polled is
 *   "unseen"; polling it means reading isKeyDown for it after that delivery.
 *   An unseen key reads as held at its poll, even if it has been released
 *   since, and the poll makes it seen: from then on it reads as it is. So a
 *   press and release in one batch read as held at the next poll of that key
 *   and as released at the one after, and a press the game has seen behaves
 *   exactly as a held key always has. Two taps of one key in one batch are one
 *   press. A press of a key already held by another source (keyboard and
 *   button) is no new press.
 * Limitations: key repeats are dropped by the page before they get here; a key
 *   released while the page has no focus is not seen, so losing the focus
 *   releases every key, and so does hiding the page; both also forget the
 *   unseen presses. An unseen key that the game never reads (one it has no use
 *   for) stays unseen, which only keeps anyKeyDown true (ask each key) until
 *   the next focus loss. Caps Lock is the key itself, never the lock state.
 * Dependencies: the shared physical key table only (no browser call), so it is
 *   tested natively as well.
 */
#include "platform/web/web_keys.h"

namespace tq::platform {

bool WebKeyState::isKeyDown(int vk) {
  if (vk < 0 || vk >= static_cast<int>(heldCount_.size())) return false;
  const auto i = static_cast<std::size_t>(vk);
  if (unseen_[i]) {
    unseen_[i] = false;
    --unseenCount_;
    return true;
  }
  return heldCount_[i] > 0;
}

void WebKeyState::onKey(int row, bool pressed, Source source) {
  if (row < 0 || row >= static_cast<int>(kPhysicalKeyCount)) return;
  bool& held = held_[static_cast<std::size_t>(source)][static_cast<std::size_t>(row)];
  if (held == pressed) return;
  held = pressed;
  const auto vk = static_cast<std::size_t>(kPhysicalKeys[row].vk);
  auto& count = heldCount_[vk];
  if (pressed) {
    if (count++ == 0) {
      ++downCount_;
      if (!unseen_[vk]) {
        unseen_[vk] = true;
        ++unseenCount_;
      }
    }
  } else if (--count == 0) {
    --downCount_;
  }
}

void WebKeyState::releaseAll() {
  for (auto& source : held_) source.fill(false);
  heldCount_.fill(0);
  unseen_.fill(false);
  downCount_ = 0;
  unseenCount_ = 0;
}

}  // namespace tq::platform
