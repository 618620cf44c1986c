// The headless backend's keyboard: keys held by script over tick ranges, or held directly by a bot.
#include "platform/headless/headless_keys.h"

#include <algorithm>

namespace tq::platform {

void HeadlessKeys::holdKey(int vk, std::uint32_t from, std::uint32_t to) {
  // Kept in order of `from`, so that a look-up stops at the first key not yet pressed.
  auto at = std::upper_bound(script_.begin(), script_.end(), from,
                             [](std::uint32_t f, const HeldKey& k) { return f < k.from; });
  script_.insert(at, {vk, from, to});
  scriptedValid_ = false;
  firstLive_ = 0;
}

void HeadlessKeys::setOrigin(Tick origin) {
  origin_ = origin;
  scriptedValid_ = false;
  firstLive_ = 0;
}

void HeadlessKeys::clear() {
  script_.clear();
  firstLive_ = 0;
  heldNow_.fill(false);
  heldNowCount_ = 0;
  scriptedValid_ = false;
}

void HeadlessKeys::setHeld(int vk, bool held) {
  if (heldNow_[vk & 0xFF] != held) heldNowCount_ += held ? 1 : -1;
  heldNow_[vk & 0xFF] = held;
}

bool HeadlessKeys::isKeyDown(int vk) {
  if (heldNow_[vk & 0xFF]) return true;
  refresh();
  return scripted_[vk & 0xFF];
}

bool HeadlessKeys::anyKeyDown() {
  if (heldNowCount_ > 0) return true;
  refresh();
  return scriptedAny_;
}

// The game reads many keys at one tick: work out the script's keys once per tick.
void HeadlessKeys::refresh() {
  const Tick now = clock_.now();
  if (scriptedValid_ && scriptedAt_ == now) return;
  scripted_.fill(false);
  scriptedAny_ = false;
  const std::uint32_t t = now - origin_;
  // Time mostly runs forward: the keys released before t are skipped from
  // then on, until it runs back.
  if (scriptedValid_ && t < scriptedT_) firstLive_ = 0;
  while (firstLive_ < script_.size() && script_[firstLive_].to <= t) ++firstLive_;
  for (std::size_t i = firstLive_; i < script_.size() && script_[i].from <= t; ++i) {
    if (t < script_[i].to) scripted_[script_[i].vk & 0xFF] = scriptedAny_ = true;
  }
  scriptedAt_ = now;
  scriptedT_ = t;
  scriptedValid_ = true;
}

}  // namespace tq::platform
