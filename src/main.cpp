// The game's entry: --help and --version, else the linked backend's platform and the game thread's life on it,
// the game against a friend first when the command line asks for it.
#include <cstdio>

#include "command_line.h"
#include "friend/friend_game.h"
#include "game/program.h"
#include "platform/out_of_memory.h"

int main(int argc, char** argv) {
  tq::platform::EndForOutOfMemoryWhenUncaught();
  if (std::optional<int> code = tq::HandleCommandLine(argc, argv)) return *code;
  const tq::FriendCommandLine line = tq::ReadFriendCommandLine(argc, argv);
  if (line.exitCode) return *line.exitCode;
  if (!line.start) tq::RunProgram(tq::platform::ThePlatform());
  tq::RunProgram(tq::platform::ThePlatform(), [start = *line.start](const tq::Program::Parts& parts) {
    tq::friends::FriendGame game(parts.platform, parts.screen, parts.keyboard, parts.beeper);
    // The link for the friend, on a line of its own for whoever started the game.
    game.onRoomLink = [](const std::string& link) {
      std::printf("%s\n", link.c_str());
      std::fflush(stdout);
    };
    game.run(start);
  });
}
