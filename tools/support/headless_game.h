// A whole program on the headless backend, with the generated resources and no
// settings file, for scenario tests.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "game/program.h"
#include "rules/rules.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/remembering.h"
#include "support/event_log.h"
#include "support/program_internals.h"
#include "support/screen_reader.h"

namespace tq::test {

// The folder that holds the game's generated res/.
std::string GameDir();
const ScreenReader& Reader();

// What a game keeps for the games after it in the same process.
enum class Keep {
  Nothing,
  // The files of res\ and the pictures decoded from them, for the rest of the
  // process (platform/headless/remembering.h): for runs of thousands of games.
  FilesAndPictures,
};

class HeadlessGame {
 public:
  explicit HeadlessGame(platform::HeadlessPlatform::Options options = Defaults(), Keep keep = Keep::Nothing);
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

 private:
  platform::RememberingFiles keptFiles_;
  platform::RememberingGraphics keptPictures_;
  platform::Platform platform_;  // the backend's, or with the kept files and pictures

 public:
  std::unique_ptr<Program> program;
  ProgramInternals internals;  // the program's parts and phases
  EventLog log;
};

}  // namespace tq::test
