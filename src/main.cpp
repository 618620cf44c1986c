// The game's entry: --help and --version, else the linked backend's platform and the game thread's life on it.
#include "command_line.h"
#include "game/program.h"

int main(int argc, char** argv) {
  if (std::optional<int> code = tq::HandleCommandLine(argc, argv)) return *code;
  tq::RunProgram(tq::platform::ThePlatform());
}
