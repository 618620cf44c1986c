// CPU time of whole games on the headless backend: start-up, title, five levels
// won by a player who always plays, game over.
//
// WholeGame is the game as a player's process runs it once: every game reads
// and decodes its pictures and gets fresh memory. Its counters split each game
// into start-up (the Program made, StartUp up to the seeding) and play (from
// there to the title seen again), both CPU time of this thread.
// WholeGameKept is the floor for the same games: the pictures kept from the
// first game (Keep::FilesAndPictures) and the allocator told to keep freed
// memory, so that a game touches no fresh page. That setting holds for the
// rest of the process, so WholeGameKept runs last (scripts/bench.sh runs the
// two in processes of their own, one after the other).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>

#include <cstdio>

#include "support/player_bot.h"

namespace tq::test {
namespace {

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Freed memory stays with the allocator, and large blocks come from the heap
// rather than from fresh mappings: the next game reuses the pages of the last.
void KeepFreedMemory() {
  static const bool kept = [] {
    const bool mmap = mallopt(M_MMAP_THRESHOLD, 32 << 20) == 1;  // glibc's largest
    const bool trim = mallopt(M_TRIM_THRESHOLD, 256 << 20) == 1;
    if (!mmap || !trim) std::fprintf(stderr, "whole_game_bench: the allocator refused to keep memory\n");
    return mmap && trim;
  }();
  (void)kept;
}

void PlayWholeGames(benchmark::State& state, bool keepPictures) {
  double virtualMs = 0, startUpMs = 0, playMs = 0;
  for (auto _ : state) {
    const double begin = ThreadCpuMs();
    double seeded = 0;
    HeadlessGame game(HeadlessGame::Defaults(), keepPictures ? Keep::FilesAndPictures : Keep::Nothing);
    game.useSeed(12345);
    game.log.atSeed = [&] { seeded = ThreadCpuMs(); };
    PlayerBot bot(game);
    // Until the game-over screen has been left for the title again.
    std::size_t seen = 0;
    int titles = 0;
    game.hp.setAfterEverySleep([&] {
      bot.act();
      for (; seen < game.log.events.size(); ++seen) {
        const LoggedEvent& e = game.log.events[seen];
        if (e.what == "put" && e.a == 7 && e.b == 1 && e.c == 'S' && ++titles == 2) {
          game.hp.stopAt(game.hp.now());
        }
      }
    });
    game.runUntil(30 * 60 * 1000);
    const double end = ThreadCpuMs();
    if (titles < 2 || seeded == 0) state.SkipWithError("the game did not come back to its title");
    startUpMs += seeded - begin;
    playMs += end - seeded;
    virtualMs += game.hp.now();
  }
  state.counters["virtual_s_per_game"] =
      benchmark::Counter(virtualMs / 1000, benchmark::Counter::kAvgIterations);
  state.counters["startup_ms"] = benchmark::Counter(startUpMs, benchmark::Counter::kAvgIterations);
  state.counters["play_ms"] = benchmark::Counter(playMs, benchmark::Counter::kAvgIterations);
}

void WholeGame(benchmark::State& state) { PlayWholeGames(state, false); }
BENCHMARK(WholeGame)->Unit(benchmark::kMillisecond);

void WholeGameKept(benchmark::State& state) {
  KeepFreedMemory();
  // One game first, so that every timed game finds its pictures and pages.
  if (state.thread_index() == 0) {
    HeadlessGame warm(HeadlessGame::Defaults(), Keep::FilesAndPictures);
    warm.hp.run([&] { warm.internals.StartUp(); });
  }
  PlayWholeGames(state, true);
}
BENCHMARK(WholeGameKept)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq::test

BENCHMARK_MAIN();
