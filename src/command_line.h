// What the game does with its command line: --help and --version, and the game against a friend.
#pragma once

#include <optional>

#include "friend/friend_game.h"

namespace tq {

// Handles --help and --version (shown to the user) and returns the exit code;
// nullopt for any other command line.
std::optional<int> HandleCommandLine(int argc, char** argv);

// --friend [CODE | LINK] [--server URL]: the game against a friend first.
struct FriendCommandLine {
  std::optional<int> exitCode;  // 2: an option that cannot be used (said to the user)
  std::optional<friends::FriendStart> start;
};
// Reads --friend and --server; every other argument is ignored.
FriendCommandLine ReadFriendCommandLine(int argc, char** argv);

}  // namespace tq
