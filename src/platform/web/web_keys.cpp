/* The key state of the browser backend.
 *
 * Implements: KeyState fed by the page's key events (KeyboardEvent.code,
 *   looked up in the table shared with the SDL backend) and by the page's
 *   touch buttons, cards and mouse. Keys go by physical position, so the
 *   punctuation keys give the codes of the keys at the same place on a
 *   Japanese keyboard, whatever layout the system uses.
 * Every press in order: the game polls its keys and acts on a key only after
 *   a poll that found none held (a held key plays once). The page's events
 *   reach the game in batches, at its pauses, and a play's own pause (its
 *   beep) is longer than a quick second tap, so a polled key state would see
 *   the second tap as the first one still held, or not at all. Instead the
 *   presses wait in a queue and the game is shown one at a time: the press
 *   whose turn it is reads as held until the game has read it and it has been
 *   let go of (a press held on reads as held as long as it lasts), then one
 *   poll reads no key at all, then the next press has its turn. So two taps
 *   let go of before the game read either play one after the other, and a
 *   double tap counts twice. A press that comes while another is held waits
 *   for its turn too. The turns move on only between the game's pauses
 *   (nextPoll), so each of the game's polls sees one state throughout.
 * SHIFT and CAPS LOCK change what a key gives and never play: they read as
 *   they are held, outside the queue.
 * Presses that belong to a moment that has passed are dropped: one let go of
 *   more than kStaleMs before the game read it (a tap during a countdown or
 *   the level screen, when the game does not poll), those beyond kMaxPresses,
 *   and, when the game's entry says so (dropWaiting), every one still waiting
 *   when a screen comes that a key would end at once (GAME OVER, the title).
 * Limitations: key repeats are dropped by the page before they get here; a key
 *   released while the page has no focus is not seen, so losing the focus
 *   releases every key, as hiding or covering the page does; all three forget
 *   the presses waiting. Caps Lock is the key itself, never the lock state.
 * Dependencies: the shared physical key table only (no browser call), so it is
 *   tested natively as well.
 */
#include "platform/web/web_keys.h"

namespace tq::platform {

bool WebKeyState::isKeyDown(int vk) {
  if (vk < 0 || vk > 255) return false;
  // Any read during the gap belongs to a poll that finds no key.
  if (shown_ == Shown::Gap) polled_ = true;
  if (IsModifier(vk)) return modifiers_[vk == 0x10 ? 0 : 1] > 0;
  if (shown_ == Shown::Press && presses_.front().vk == vk) {
    polled_ = true;
    return true;
  }
  return false;
}

bool WebKeyState::anyKeyDown() {
  return shown_ == Shown::Press || modifiers_[0] > 0 || modifiers_[1] > 0;
}

void WebKeyState::onKey(int row, bool pressed, Source source, double at) {
  if (row < 0 || row >= static_cast<int>(kPhysicalKeyCount)) return;
  bool& held = held_[static_cast<std::size_t>(source)][static_cast<std::size_t>(row)];
  if (held == pressed) return;
  held = pressed;
  const int vk = kPhysicalKeys[row].vk;
  if (IsModifier(vk)) {
    modifiers_[vk == 0x10 ? 0 : 1] += pressed ? 1 : -1;
    return;
  }
  if (pressed) {
    if (presses_.size() < kMaxPresses) presses_.push_back({vk, source, row, true, 0});
    return;
  }
  // The one press of this key from this source still held (none if it was dropped).
  for (Press& p : presses_) {
    if (p.held && p.source == source && p.row == row) {
      p.held = false;
      p.releasedAt = at;
      return;
    }
  }
}

void WebKeyState::nextPoll(double now) {
  if (shown_ == Shown::Press) {
    const Press& p = presses_.front();
    if (polled_) {
      if (p.held) return;
      presses_.pop_front();
      shown_ = Shown::Gap;
      polled_ = false;
      return;
    }
    if (p.held || now - p.releasedAt <= kStaleMs) return;
    presses_.pop_front();  // its moment passed while the game did not poll
    shown_ = Shown::Nothing;
  } else if (shown_ == Shown::Gap) {
    if (!polled_) return;
    shown_ = Shown::Nothing;
  }
  while (!presses_.empty() && !presses_.front().held && now - presses_.front().releasedAt > kStaleMs) {
    presses_.pop_front();
  }
  if (presses_.empty()) return;
  shown_ = Shown::Press;
  polled_ = false;
}

void WebKeyState::dropWaiting() {
  const std::size_t keep = shown_ == Shown::Press ? 1 : 0;
  presses_.erase(presses_.begin() + static_cast<std::ptrdiff_t>(keep), presses_.end());
}

void WebKeyState::releaseAll() {
  for (auto& source : held_) source.fill(false);
  modifiers_.fill(0);
  presses_.clear();
  // A press the game has read still needs its poll with no key before the
  // next one can act.
  const bool gapOwed = (shown_ == Shown::Press && polled_) || (shown_ == Shown::Gap && !polled_);
  shown_ = gapOwed ? Shown::Gap : Shown::Nothing;
  polled_ = false;
}

}  // namespace tq::platform
