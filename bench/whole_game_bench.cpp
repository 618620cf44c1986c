// CPU time of whole games on the headless backend: start-up, title, five levels
// won by a player who always plays, game over.
#include <benchmark/benchmark.h>

#include "support/player_bot.h"

namespace tq::test {
namespace {

void WholeGame(benchmark::State& state) {
  double virtualMs = 0;
  for (auto _ : state) {
    HeadlessGame game;
    game.useSeed(12345);
    PlayerBot bot(game);
    bot.attach();
    // Until the game-over screen has been left for the title again.
    std::size_t seen = 0;
    int titles = 0;
    game.hp.afterEverySleep = [&] {
      bot.act();
      for (; seen < game.log.events.size(); ++seen) {
        const LoggedEvent& e = game.log.events[seen];
        if (e.what == "put" && e.a == 7 && e.b == 1 && e.c == 'S' && ++titles == 2) {
          game.hp.stopAt(game.hp.now());
        }
      }
    };
    game.runUntil(30 * 60 * 1000);
    virtualMs += game.hp.now();
  }
  state.counters["virtual_s_per_game"] =
      benchmark::Counter(virtualMs / 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(WholeGame)->Unit(benchmark::kMillisecond);

// Start-up alone: the window, the 260 pictures from their files, the key map.
void StartUp(benchmark::State& state) {
  for (auto _ : state) {
    HeadlessGame game;
    game.hp.run([&] { game.internals.StartUp(); });
  }
}
BENCHMARK(StartUp)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq::test

BENCHMARK_MAIN();
