// Making a screen-sized BackBuffer as the host does it (a new surface, then
// filled black), against what its memory costs at the least: the surface alone,
// and zeroed pages that nothing touches yet. Each allocation is a fresh mapping,
// so the page faults of the first touch are in the times, as in a new process:
// the allocator's threshold for mappings is held at its starting value, which
// it would otherwise raise after the first free and then hand back used pages.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdlib>

#include "micro_benchmarks.h"
#include "platform/pixels/pixel_graphics.h"

namespace tq::bench {
namespace {

void CreateAndFill(benchmark::State& state) {
  platform::PixelGraphics graphics;
  for (auto _ : state) {
    auto buffer = graphics.createSurface(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    graphics.fillBlack(*buffer);
    benchmark::DoNotOptimize(buffer.get());
  }
}

void CreateOnly(benchmark::State& state) {
  platform::PixelGraphics graphics;
  for (auto _ : state) {
    auto buffer = graphics.createSurface(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    benchmark::DoNotOptimize(buffer.get());
  }
}

void ZeroedPages(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * state.range(1) * 4;
  for (auto _ : state) {
    void* pages = std::calloc(bytes, 1);
    benchmark::DoNotOptimize(pages);
    std::free(pages);
  }
}

}  // namespace

void RegisterBackBufferBenchmarks() {
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);  // glibc's starting value, held for the whole run
  for (auto [name, f] : {std::pair{"BackBuffer/create_and_fill_black", &CreateAndFill},
                         std::pair{"BackBuffer/create_only", &CreateOnly},
                         std::pair{"BackBuffer/zeroed_pages_untouched", &ZeroedPages}}) {
    benchmark::RegisterBenchmark(name, f)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);
  }
}

}  // namespace tq::bench
