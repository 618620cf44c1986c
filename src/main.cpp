// The game's entry: --help and --version, else the linked backend's platform and the game thread's life on it.
#include "command_line.h"
#include "game/program.h"
#include "platform/out_of_memory.h"

int main(int argc, char** argv) {
  tq::platform::EndForOutOfMemoryWhenUncaught();
  if (std::optional<int> code = tq::HandleCommandLine(argc, argv)) return *code;
  tq::RunProgram(tq::platform::ThePlatform());
}
