// The LCD's drawing routines on a started-up program: every glyph, panel and
// row picture is the game's own, so each routine copies real pixels and shows
// them on the window before it returns, as in play.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "lcd/lcd_geometry.h"
#include "micro_benchmarks.h"

namespace tq::bench {
namespace {

// Two rows of 20 in turn, so that every print changes what the window shows.
const Text kRows[2] = {
    Text("Level 1  Score   26 "),
    Text("A \xE8 7 \xE9 K \xEA 9 \xEB  3 4"),
};

// Cells of rows 0 to 2 only: a character in the last cell of row 3 would leave
// a scroll pending for the next one.
void LocateCell(LcdScreen& screen, int i) {
  screen.locate(i % lcd::kColumns, (i / lcd::kColumns) % (lcd::kRows - 1));
}

void FillScreen(LcdScreen& screen) {
  screen.clear();
  for (int row = 0; row < lcd::kRows; ++row) {
    screen.locate(0, row);
    screen.print(kRows[row % 2], false);
  }
  screen.locate(0, 0);
}

void PutChar(benchmark::State& state, LcdScreen& screen) {
  FillScreen(screen);
  int i = 0;
  for (auto _ : state) {
    LocateCell(screen, i);
    // A letter, then a suit: the cell's pixels change on every draw.
    screen.putChar(static_cast<std::uint8_t>(i % 2 ? 'A' + i % 26 : 232 + i % 4), false);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}

void PrintRow(benchmark::State& state, LcdScreen& screen) {
  for (const Text& row : kRows) {
    if (row.size() != lcd::kColumns) {
      state.SkipWithError("a benchmark row is not 20 characters long");
      return;
    }
  }
  FillScreen(screen);
  int i = 0;
  for (auto _ : state) {
    // Rows 0 to 2: the wrap after the 20th character never scrolls.
    screen.locate(0, i % (lcd::kRows - 1));
    screen.print(kRows[i % 2], false);
    ++i;
  }
  state.SetItemsProcessed(state.iterations() * lcd::kColumns);
}

void Clear(benchmark::State& state, LcdScreen& screen) {
  FillScreen(screen);
  for (auto _ : state) screen.clear();
  FillScreen(screen);
}

void ScrollUp(benchmark::State& state, LcdScreen& screen) {
  // The cost is the same whatever the rows hold: the capture, the three rows
  // moved up and the blank row are fixed rectangles.
  FillScreen(screen);
  for (auto _ : state) screen.scrollUp();
  FillScreen(screen);
}

}  // namespace

void RegisterScreenBenchmarks(LcdScreen& screen, bool realTime) {
  using Body = void (*)(benchmark::State&, LcdScreen&);
  const struct {
    const char* name;
    Body body;
  } routines[] = {
      {"LcdScreen/putChar", PutChar},
      {"LcdScreen/print_row", PrintRow},
      {"LcdScreen/clear", Clear},
      {"LcdScreen/scrollUp", ScrollUp},
  };
  for (const auto& r : routines) {
    Body body = r.body;
    benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(
        r.name, [body, &screen](benchmark::State& state) { body(state, screen); });
    b->Unit(benchmark::kMicrosecond);
    if (realTime) b->UseRealTime();
  }
}

}  // namespace tq::bench
