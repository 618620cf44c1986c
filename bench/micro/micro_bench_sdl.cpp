// Micro-benchmarks of the LCD's drawing routines in a real SDL window: each
// routine returns only when the window shows its change, as in the game.
//
// Usage: micro_bench_sdl [--benchmark_...] GAME_DIR   (needs an X server, e.g. Xvfb)
// GAME_DIR (or the variable TQ316_GAME_DIR) holds res/ and the settings file,
// as for the game itself. The program starts up as the game does (window,
// pictures, key map), runs the benchmarks on the game thread and ends the
// process through the platform, which leaves the window thread where it is.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "game/program.h"
#include "support/program_internals.h"
#include "micro_benchmarks.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const char* dir = argc == 2 ? argv[1] : std::getenv("TQ316_GAME_DIR");
  // What Initialize leaves is the game folder, or a flag it did not know.
  if (argc >= 2 && argv[1][0] == '-') {
    std::fprintf(stderr, "micro_bench_sdl: unknown flag %s\n", argv[1]);
    return 2;
  }
  if (argc > 2 || dir == nullptr || *dir == '\0') {
    std::fprintf(stderr, "usage: micro_bench_sdl [--benchmark_...] GAME_DIR\n");
    return 2;
  }
  std::error_code error;
  std::filesystem::current_path(dir, error);
  if (error) {
    std::fprintf(stderr, "micro_bench_sdl: cannot enter %s: %s\n", dir, error.message().c_str());
    return 2;
  }

  tq::platform::Platform& p = tq::platform::ThePlatform();
  // The game's own object; it lives until the process ends.
  static tq::Program& program = *new tq::Program(p);
  tq::ProgramInternals internals(program);
  internals.StartUp();
  if (!internals.images()['A'].bitmap()) {
    std::fprintf(stderr, "micro_bench_sdl: no pictures in %s/res\n", dir);
    p.process.exit(1);
  }
  internals.screen().clear();

  tq::bench::RegisterScreenBenchmarks(internals.screen(), true);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  p.process.exit(0);
}
