// One player of the game against a friend in a FriendWorld: the whole program headless, its keys, and its LCD as it went.
#include "friend_support/friend_player.h"

namespace tq::test {

FriendPlayer::FriendPlayer(FriendWorld& world, Options o) : options(std::move(o)) {
  if (options.bot) bot_.emplace(*options.bot, game.hp);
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
        if (bot_) bot_->afterSleep();
        if (session) look(false);
      });
}

const FriendPlayer::Screen* FriendPlayer::find(const std::function<bool(const Screen&)>& match,
                                               platform::Tick from) const {
  for (const Screen& s : screens) {
    if (s.at >= from && match(s)) return &s;
  }
  return nullptr;
}

void FriendPlayer::poll() {
  if (bot_) bot_->poll(session);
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

}  // namespace tq::test
