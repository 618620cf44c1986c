// A whole program on the headless backend, with the generated resources and no
// settings file, for scenario tests.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "game/program.h"
#include "game/rules.h"
#include "platform/headless/headless_platform.h"
#include "support/event_log.h"
#include "support/program_internals.h"
#include "support/screen_reader.h"

namespace tq::test {

// The folder that holds the game's generated res/.
std::string GameDir();
const ScreenReader& Reader();

class HeadlessGame {
 public:
  explicit HeadlessGame(platform::HeadlessPlatform::Options options = Defaults());
  static platform::HeadlessPlatform::Options Defaults();

  // Runs the program from process start until the clock reaches `t` (or the
  // process ends); returns the exit code if it ended.
  std::optional<int> runUntil(platform::Tick t);

  // What the LCD shows now, read from the BackBuffer's pixels.
  std::array<std::string, 4> rows();
  std::string row(int r) { return rows()[r]; }

  // Replaces the clock's seed right after the program seeds from the clock.
  void useSeed(std::uint32_t seed) { program->overrideSeed(seed); }

  platform::HeadlessPlatform hp;
  std::unique_ptr<Program> program;
  ProgramInternals internals;  // the program's parts and phases
  EventLog log;
};

}  // namespace tq::test
