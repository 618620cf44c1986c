// A bot's keys in the game against a friend: the key of a card that fits, a while after each new state.
#pragma once

#include <cstdint>

#include "friend/friend_game.h"
#include "platform/headless/headless_platform.h"

namespace tq::test {

// A while after each new state the bot presses the key of its first card that
// fits a pile in its own view (as the rules choose, so never a wrong key),
// holds it, and lets go; a while after the match's end 1 (another) or 4 (the end).
struct FriendBot {
  std::uint32_t reactionMs = 250;
  std::uint32_t jitterMs = 0;  // up to this much more, drawn anew for each key
  std::uint64_t seed = 1;      // of the jitter
  std::uint32_t holdMs = 40;
  bool again = false;
};

class FriendBotKeys {
 public:
  FriendBotKeys(FriendBot bot, platform::HeadlessPlatform& hp) : bot_(bot), hp_(hp), jitter_(bot.seed) {}
  // At each poll of the session (null: none runs).
  void poll(const friends::FriendGame* session);
  // At the end of every other sleep: a key held long enough is let go.
  void afterSleep();

 private:
  std::uint32_t reaction();

  FriendBot bot_;
  platform::HeadlessPlatform& hp_;
  std::uint64_t jitter_;
  int heldVk_ = 0;
  platform::Tick releaseAt_ = 0;
  platform::Tick decideAt_ = 0;
  int seenVer_ = -1;
  bool answeredOver_ = false;
  bool overSeen_ = false;
};

// The card's slot in `you` that fits a pile of the state (ChoosePile's rule,
// in the seat's view), or -1.
int FittingSlot(const platform::FriendState& s);

}  // namespace tq::test
