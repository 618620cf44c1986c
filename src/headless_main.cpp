// The headless executable's entry: --help and --version as the game's, else a usage line and exit code 2.
//
// The headless backend has no screen, no keys and a clock of its own time: the
// game on it, left to itself, would run for ever at full speed and show
// nothing. Its games are run inside HeadlessPlatform::run by the tests and the
// tools (tools/replay prints one's screen events and beeps).
#include <cstdio>

#include "command_line.h"

int main(int argc, char** argv) {
  if (std::optional<int> code = tq::HandleCommandLine(argc, argv)) return *code;
  std::fputs("Usage: tq316-speed-headless [--help | --version]\n"
             "The headless backend plays no game of its own: it shows nothing and reads no keys.\n"
             "To see a game run on it: replay --seed N [--keys FILE] --until MS (build/tools).\n",
             stderr);
  return 2;
}
