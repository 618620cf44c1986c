// One player of the game against a friend in a FriendWorld: the whole program headless, its keys, and its LCD as it went.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "friend/friend_game.h"
#include "friend_support/friend_bot.h"
#include "friend_support/friend_world.h"
#include "support/headless_game.h"

namespace tq::test {

class FriendPlayer {
 public:
  struct Options {
    friends::FriendStart start{"http://friend.test:8317/", "", ""};
    std::optional<FriendBot> bot = FriendBot{};
    platform::Tick startAt = 0;  // the program starts when the world reaches this tick
    platform::Tick stopAt = 900000;
    // The run stops this long after the session has ended (on the title screen, which follows it).
    std::uint32_t afterEndMs = 1000;
  };
  FriendPlayer(FriendWorld& world, Options options);

  // Read when the program starts the session: a game that comes later may
  // be given what it is to start with (a token) by another game meanwhile.
  Options options;

  // The LCD whenever it had changed since the last look, read back from the
  // BackBuffer: at each poll of the friend game, with the state it drew, and
  // at the end of the session's other sleeps (its beeps, its last line).
  struct Screen {
    platform::Tick at = 0;
    std::array<std::string, 4> rows;
    std::optional<platform::FriendState> state;
    friends::Shown shown = friends::Shown::Nothing;
    bool atPoll = false;  // between two steps of the game: the whole state drawn
  };
  std::vector<Screen> screens;

  // How the session ended, once it has (the title screen follows).
  std::optional<friends::FriendEnd> ended;
  platform::Tick endedAt = 0;
  // What the session held when it ended: its code, seat and token.
  std::string code, token;
  int seat = -1;

  // The session while it runs (null before and after), and a hook on the
  // game's thread at each of its polls, after the bot's.
  friends::FriendGame* session = nullptr;
  std::function<void(FriendPlayer&)> onPoll;

  HeadlessGame game;
  int number = -1;  // in the world

  // The first screen from `from` on whose rows satisfy `match`.
  const Screen* find(const std::function<bool(const Screen&)>& match, platform::Tick from = 0) const;
  // The LCD now, from the BackBuffer (on the game's thread, or after the run).
  std::array<std::string, 4> rows() { return game.rows(); }

 private:
  void poll();
  void look(bool atPoll);

  std::size_t seenEvents_ = 0;
  std::optional<FriendBotKeys> bot_;
};

}  // namespace tq::test
