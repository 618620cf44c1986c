// Times the desktop game's glyph draw and its 5 ms key poll in a real window.
//
// Usage: desktop_poll_bench GAME_DIR   (needs an X server, e.g. Xvfb)
// GAME_DIR holds res/ and the settings file, as for the game itself. The program
// starts up as the game does (window, pictures, key map), then times 2000 glyph
// draws through the LcdScreen, each shown on the window before it returns, and
// 2000 polls of the play loop: a 5 ms sleep and a readKey. It prints the median,
// the 90th and 99th percentiles and the maximum of each, and ends the process.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "game/program.h"

namespace {

constexpr int kRounds = 2000;

using Clock = std::chrono::steady_clock;

double MicrosSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

void Report(const char* what, std::vector<double> us) {
  std::sort(us.begin(), us.end());
  const auto at = [&](double q) { return us[static_cast<std::size_t>(q * (us.size() - 1))]; };
  std::printf("%s: median %.1f us, 90%% %.1f us, 99%% %.1f us, max %.1f us over %zu\n", what,
              at(0.5), at(0.9), at(0.99), us.back(), us.size());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: desktop_poll_bench GAME_DIR\n");
    return 2;
  }
  std::error_code error;
  std::filesystem::current_path(argv[1], error);
  if (error) {
    std::fprintf(stderr, "desktop_poll_bench: cannot enter %s: %s\n", argv[1], error.message().c_str());
    return 2;
  }

  tq::platform::Platform& p = tq::platform::ThePlatform();
  // The game's own object, as big as the game's; it lives until the process ends.
  static tq::Program program(p);
  program.StartUp();
  program.screen.clear();

  // Alternating glyphs, so that every draw changes the cell's pixels.
  std::vector<double> draws;
  draws.reserve(kRounds);
  for (int i = 0; i < kRounds; ++i) {
    program.screen.locate(i % 20, (i / 20) % 4);
    const auto start = Clock::now();
    program.screen.putChar(static_cast<std::uint8_t>(i % 2 ? 'A' + i % 26 : 232 + i % 4), false);
    draws.push_back(MicrosSince(start));
  }
  Report("glyph draw, shown on the window", draws);

  // The play loop's poll: sleep 5 ms, then read the key and compare it with the
  // empty text, as the game does.
  std::vector<double> polls;
  polls.reserve(kRounds);
  int held = 0;
  for (int i = 0; i < kRounds; ++i) {
    const auto start = Clock::now();
    p.clock.sleep(5);
    if (!tq::TextEquals(program.keyboard.readKey(), "")) ++held;
    polls.push_back(MicrosSince(start));
  }
  Report("poll: sleep(5) + readKey", polls);
  std::printf("keys seen held in %d of %d polls\n", held, kRounds);
  std::fflush(stdout);
  p.process.exit(0);
}
