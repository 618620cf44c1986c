// Micro-benchmarks on the headless backend: number <-> text, the LCD's drawing
// routines on a started-up program, the BackBuffer's making, and a picture load
// of each format.
//
// Usage: micro_bench [--benchmark_...] [GAME_DIR]
// GAME_DIR holds the generated res/ (default: this build's game folder). The
// GIF and JPEG pictures are written into a temporary folder, removed at the end.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "lcd/image_roles.h"
#include "micro_benchmarks.h"
#include "support/headless_game.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // What Initialize leaves is the game folder, or a flag it did not know.
  if (argc >= 2 && argv[1][0] == '-') {
    std::fprintf(stderr, "micro_bench: unknown flag %s\n", argv[1]);
    return 2;
  }
  if (argc > 2) {
    std::fprintf(stderr, "usage: micro_bench [--benchmark_...] [GAME_DIR]\n");
    return 2;
  }
  const std::string gameDir = argc == 2 ? argv[1] : tq::test::GameDir();

  tq::platform::HeadlessPlatform::Options options = tq::test::HeadlessGame::Defaults();
  options.root = gameDir;
  tq::test::HeadlessGame game(options);
  game.hp.run([&] { game.internals.StartUp(); });
  // The game draws with no observer; the test log would only add its own cost.
  game.program->setObserver(nullptr);
  for (int code : {int{'A'}, 232, tq::kBlankLcd, tq::kBlankRow}) {
    if (!game.internals.images()[code].bitmap()) {
      std::fprintf(stderr, "micro_bench: no pictures in %s/res (build tq_resources)\n",
                   gameDir.c_str());
      return 1;
    }
  }
  game.internals.screen().clear();

  std::error_code error;
  std::string folder =
      (std::filesystem::temp_directory_path(error) / "tq_micro_bench.XXXXXX").string();
  if (error || !mkdtemp(folder.data())) {
    std::fprintf(stderr, "micro_bench: cannot make a temporary folder\n");
    return 1;
  }

  tq::bench::RegisterNumberTextBenchmarks();
  tq::bench::RegisterScreenBenchmarks(game.internals.screen(), false);
  tq::bench::RegisterBackBufferBenchmarks();
  const bool loads =
      tq::bench::RegisterPictureLoadBenchmarks(folder, gameDir + "/res/chr/c065.g_");
  if (loads) benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(folder, error);
  return loads ? 0 : 1;
}
