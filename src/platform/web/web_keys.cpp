/* The key state of the browser backend.
 *
 * Implements: KeyState as counts of held physical keys per Windows virtual-key
 *   code, fed by the page's key events (KeyboardEvent.code, looked up in the
 *   table shared with the SDL backend) and by the page's touch buttons. Keys go
 *   by physical position, so the punctuation keys give the codes of the keys at
 *   the same place on a Japanese keyboard, whatever layout the system uses.
 * Limitations: key repeats are dropped by the page before they get here; a key
 *   released while the page has no focus is not seen, so losing the focus
 *   releases every key. Caps Lock is the key itself, never the lock state.
 * Dependencies: the shared physical key table only (no browser call), so it is
 *   tested natively as well.
 */
#include "platform/web/web_keys.h"

namespace tq::platform {

bool WebKeyState::isKeyDown(int vk) {
  if (vk < 0 || vk >= static_cast<int>(heldCount_.size())) return false;
  return heldCount_[static_cast<std::size_t>(vk)] > 0;
}

void WebKeyState::onKey(int row, bool pressed, Source source) {
  if (row < 0 || row >= static_cast<int>(kPhysicalKeyCount)) return;
  bool& held = held_[static_cast<std::size_t>(source)][static_cast<std::size_t>(row)];
  if (held == pressed) return;
  held = pressed;
  auto& count = heldCount_[static_cast<std::size_t>(kPhysicalKeys[row].vk)];
  if (pressed) {
    if (count++ == 0) ++downCount_;
  } else if (--count == 0) {
    --downCount_;
  }
}

void WebKeyState::releaseAll() {
  for (auto& source : held_) source.fill(false);
  heldCount_.fill(0);
  downCount_ = 0;
}

}  // namespace tq::platform
