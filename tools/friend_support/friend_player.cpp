// One player of the game against a friend in a FriendWorld: the whole program headless, its keys, and its LCD as it went.
#include "friend_support/friend_player.h"

#include <cstdlib>

namespace tq::test {

namespace {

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
      const int d = std::abs(card / 2 - pile[0] / 2);
      if (d == 1 || d == 12) return i;
    }
  }
  return -1;
}

FriendPlayer::FriendPlayer(FriendWorld& world, Options o) : options(std::move(o)) {
  if (options.bot) jitter_ = options.bot->seed;
  game.program->setOpening([this](const Program::Parts& parts) {
    friends::FriendGame running(parts.platform, parts.screen, parts.keyboard, parts.beeper);
    session = &running;
    ended = running.run(options.start);
    endedAt = game.hp.now();
    code = running.code();
    token = running.token();
    seat = running.seat();
    session = nullptr;
    game.hp.stopAt(endedAt + options.afterEndMs);
  });
  game.hp.stopAt(options.stopAt);
  number = world.add(
      game.hp,
      [this] {
        if (options.startAt > 0) game.hp.platform().clock.sleep(options.startAt);
        game.program->run();
      },
      [this] { poll(); },
      [this] {
        releaseKey();
        if (session) look(false);
      });
}

void FriendPlayer::releaseKey() {
  if (heldVk_ != 0 && Reached(game.hp.now(), releaseAt_)) {
    game.hp.setKeyHeld(heldVk_, false);
    heldVk_ = 0;
  }
}

const FriendPlayer::Screen* FriendPlayer::find(const std::function<bool(const Screen&)>& match,
                                               platform::Tick from) const {
  for (const Screen& s : screens) {
    if (s.at >= from && match(s)) return &s;
  }
  return nullptr;
}

void FriendPlayer::poll() {
  if (options.bot) botKeys();
  if (onPoll) onPoll(*this);
  if (session) look(true);
}

void FriendPlayer::look(bool atPoll) {
  if (game.log.events.size() != seenEvents_) {
    seenEvents_ = game.log.events.size();
    // The LCD has looked like this since its last change.
    Screen s{game.log.events.back().tick, rows(), session->lastState(), session->shown(), atPoll};
    if (screens.empty() || screens.back().rows != s.rows) {
      screens.push_back(std::move(s));
      return;
    }
  }
  // Seen first in a sleep of a step (a beep), and now between the steps.
  if (atPoll && !screens.empty() && !screens.back().atPoll) {
    screens.back().atPoll = true;
    screens.back().state = session->lastState();
    screens.back().shown = session->shown();
  }
}

void FriendPlayer::botKeys() {
  platform::HeadlessPlatform& hp = game.hp;
  const platform::Tick now = hp.now();
  if (heldVk_ != 0) {
    releaseKey();
    return;
  }
  if (!session || !session->lastState()) return;
  const platform::FriendState& s = *session->lastState();
  auto press = [&](int vk) {
    hp.setKeyHeld(vk, true);
    heldVk_ = vk;
    releaseAt_ = now + options.bot->holdMs;
  };
  if (s.phase == platform::FriendPhase::Over) {
    if (session->shown() == friends::Shown::Over && !answeredOver_) {
      answeredOver_ = true;
      press(options.bot->again ? kKey1 : kKey4);
    }
    return;
  }
  answeredOver_ = false;
  if (s.phase != platform::FriendPhase::Play) return;
  auto reaction = [&] {
    std::uint32_t ms = options.bot->reactionMs;
    if (options.bot->jitterMs > 0) {
      jitter_ = jitter_ * 6364136223846793005ull + 1442695040888963407ull;
      ms += static_cast<std::uint32_t>((jitter_ >> 33) % (options.bot->jitterMs + 1));
    }
    return ms;
  };
  if (s.ver != seenVer_) {
    seenVer_ = s.ver;
    decideAt_ = now + reaction();
  }
  if (!Reached(now, decideAt_)) return;
  const int slot = FittingSlot(s);
  if (slot < 0) return;
  press(kKey1 + slot);
  decideAt_ = now + options.bot->holdMs + reaction();
}

}  // namespace tq::test
