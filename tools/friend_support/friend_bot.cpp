// A bot's keys in the game against a friend: the key of a card that fits, a while after each new state.
#include "friend_support/friend_bot.h"

#include <cstdlib>

namespace tq::test {

namespace {

// The signed difference keeps the order right when ticks wrap: now 5 against t 0xFFFFFFFB gives
// 10, so reached.
bool Reached(platform::Tick now, platform::Tick t) { return static_cast<std::int32_t>(now - t) >= 0; }

constexpr int kKey1 = 0x31;
constexpr int kKey4 = 0x34;

}  // namespace

int FittingSlot(const platform::FriendState& s) {
  for (int i = 0; i < 4; ++i) {
    const int card = s.you[static_cast<std::size_t>(i)];
    if (card == 0) continue;
    for (const auto& pile : s.piles) {
      if (pile[0] == 0) continue;
      // Halving gives 6 and 7 the same rank 3, next to 8's rank 4; a difference of 12 joins the
      // ends, as 1 and 13.
      const int d = std::abs(card / 2 - pile[0] / 2);
      if (d == 1 || d == 12) return i;
    }
  }
  return -1;
}

std::uint32_t FriendBotKeys::reaction() {
  std::uint32_t ms = bot_.reactionMs;
  if (bot_.jitterMs > 0) {
    jitter_ = jitter_ * 6364136223846793005ull + 1442695040888963407ull;
    // The low bits of such a generator repeat soon, so high ones are used; +1 makes jitterMs
    // itself possible.
    ms += static_cast<std::uint32_t>((jitter_ >> 33) % (bot_.jitterMs + 1));
  }
  return ms;
}

void FriendBotKeys::afterSleep() {
  if (heldVk_ != 0 && Reached(hp_.now(), releaseAt_)) {
    hp_.setKeyHeld(heldVk_, false);
    heldVk_ = 0;
  }
}

void FriendBotKeys::poll(const friends::FriendGame* session) {
  const platform::Tick now = hp_.now();
  // One key at a time: even the poll that lets go presses nothing new.
  if (heldVk_ != 0) {
    afterSleep();
    return;
  }
  if (!session || !session->lastState()) return;
  const platform::FriendState& s = *session->lastState();
  auto press = [&](int vk) {
    hp_.setKeyHeld(vk, true);
    heldVk_ = vk;
    releaseAt_ = now + bot_.holdMs;
  };
  if (s.phase == platform::FriendPhase::Over) {
    // The wait starts only once the end is on show, not when its state arrives.
    if (session->shown() != friends::Shown::Over || answeredOver_) return;
    if (!overSeen_) {
      overSeen_ = true;
      decideAt_ = now + reaction();
    }
    if (Reached(now, decideAt_)) {
      answeredOver_ = true;
      press(bot_.again ? kKey1 : kKey4);
    }
    return;
  }
  answeredOver_ = false;
  overSeen_ = false;
  if (s.phase != platform::FriendPhase::Play) return;
  // A newer state restarts the wait, even one still running.
  if (s.ver != seenVer_) {
    seenVer_ = s.ver;
    decideAt_ = now + reaction();
  }
  if (!Reached(now, decideAt_)) return;
  const int slot = FittingSlot(s);
  if (slot < 0) return;
  press(kKey1 + slot);
  // For a further press on the same state: pressed at 1000, held 40, reaction 250, next at 1290.
  decideAt_ = now + bot_.holdMs + reaction();
}

}  // namespace tq::test
