// The desktop game's own Program timed in its real window: glyph draws, the key
// poll, and the computer's moves against its period in deals with no key pressed.
//
// Usage: desktop_bench GAME_DIR [--draws N] [--idle-draws N] [--polls N]
//                              [--level L --moves N] [--seed S]
// GAME_DIR holds res/ and the settings file, as for the game. Needs a display
// (Xvfb on Linux; under Wine the same source is built against the Windows
// backend). The program starts up as the game does (figures startup_ms, and
// startup_sleep_ms for the part of it spent asleep; first_paint_ms, when the
// first paint set WindowReady, as a watching thread saw it within 0.1 ms, and
// ready_seen_ms, when the start-up's 20 ms wait saw it, both from the start of
// StartUp), then:
//   --draws N   times N glyph draws through the LcdScreen, each shown on the
//               window before it returns (figure draw_us);
//   --idle-draws N  times N such draws, each after 250 ms of 5 ms sleeps
//               (figure idle_draw_us), as the computer's moves come;
//   --polls N   times N polls as the play loop makes them, a 5 ms sleep and a
//               readKey (figure poll_ms);
//   --level L --moves N  plays deals at level L with no key pressed until the
//               computer has made N moves, and gives for each move how late it
//               landed after its period had run out (figure late_lL_ms), and
//               the period of the play loop's passes between moves
//               (figure loop_lL_ms). The lateness is split into the loop's
//               part, until the poll that found the period over woke
//               (noticed_lL_ms), and the window's, until the move's first
//               glyph was shown (shown_lL_ms). Deals in which only the
//               player could still play are left: nothing would move again.
//   --seed S    deals from the random seed S rather than from the clock.
// Every figure is printed as a `figure` line (see figures.h); then the process ends.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "figures.h"
#include "game/program.h"
#include "rules/rules.h"
#include "support/program_internals.h"

namespace {

using Steady = std::chrono::steady_clock;

double MsBetween(Steady::time_point a, Steady::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// How long the game polls before each of the idle draws.
constexpr std::uint32_t kIdleMs = 250;

// Moves later than this after their period are described one by one.
constexpr double kLateNoteMs = 5.5;

// Thrown from the hooks below to leave a deal that has given what it can.
struct LeaveDeal {};

// The backend's clock, watched: when the computer's period started (the
// moment startTimer read the clock), and how long each pass of the play loop
// took. The game calls it on its own thread only.
class WatchedClock final : public tq::platform::Clock {
 public:
  explicit WatchedClock(tq::platform::Clock& base) : base_(base) {}

  tq::platform::Tick tickCount() override {
    const Steady::time_point now = Steady::now();
    const tq::platform::Tick tick = base_.tickCount();
    // A new timerBase shows at the clock read after it was set. It came from
    // the read before when startTimer set it; an advanceTimer leaves a base
    // that no read gave, and the period after it has no start of its own.
    if (timer_ != nullptr && timer_->timerBase != seenBase_) {
      seenBase_ = timer_->timerBase;
      periodStart_.reset();
      if (seenBase_ == lastTick_) periodStart_ = lastRead_;
    }
    lastTick_ = tick;
    lastRead_ = now;
    return tick;
  }

  void sleep(std::uint32_t ms) override {
    const Steady::time_point now = Steady::now();
    // Only the play loop sleeps 5 ms; a pass that drew or beeped is a move or
    // a turn-up, not a plain poll.
    if (ms == 5 && lastPoll_ && !busy_) loopPasses.push_back(MsBetween(*lastPoll_, now));
    if (ms == 5) {
      lastPoll_ = now;
      if (beforePoll) beforePoll();
    } else {
      lastPoll_.reset();
    }
    busy_ = false;
    askedMs += ms;
    base_.sleep(ms);
    sleptUntil_ = Steady::now();
    if (ms == 20) lastTwentyEnd = sleptUntil_;
  }

  // The start-up's wait for the first paint, in steps of up to 20 ms.
  void sleepUnlessSet(std::uint32_t ms, const std::atomic<std::uint32_t>& word) override {
    lastPoll_.reset();
    busy_ = false;
    const Steady::time_point start = Steady::now();
    base_.sleepUnlessSet(ms, word);
    sleptUntil_ = Steady::now();
    lastTwentyEnd = sleptUntil_;
    // What it slept, which may be less than it asked.
    askedMs += static_cast<std::uint64_t>(MsBetween(start, sleptUntil_) + 0.5);
  }

  void watch(const tq::MoveTimer& timer) { timer_ = &timer; }
  void markBusy() { busy_ = true; }
  void forgetPoll() { lastPoll_.reset(); }
  std::optional<Steady::time_point> periodStart() const { return periodStart_; }
  std::optional<Steady::time_point> lastPoll() const { return lastPoll_; }
  Steady::time_point sleptUntil() const { return sleptUntil_; }

  std::vector<double> loopPasses;
  void (*beforePoll)() = nullptr;
  std::uint64_t askedMs = 0;  // every sleep asked for
  // The last 20 ms sleep, the start-up's wait for the first paint.
  Steady::time_point lastTwentyEnd{};

 private:
  tq::platform::Clock& base_;
  const tq::MoveTimer* timer_ = nullptr;
  std::uint32_t seenBase_ = 0;
  tq::platform::Tick lastTick_ = 0;
  Steady::time_point lastRead_{};
  std::optional<Steady::time_point> periodStart_;
  std::optional<Steady::time_point> lastPoll_;
  Steady::time_point sleptUntil_{};
  bool busy_ = false;
};

// Sees the computer's moves land: a computer move first blanks its slot in
// columns 10 to 13 of row 0, and nothing else writes a blank there.
class MoveWatch final : public tq::GameObserver {
 public:
  MoveWatch(tq::Program& program, WatchedClock& clock) : program_(program), clock_(clock) {}

  void onPut(int column, int row, std::uint8_t code) override {
    clock_.markBusy();
    if (row != 0 || column < 10 || column > 13 || code != ' ') return;
    const Steady::time_point now = Steady::now();
    if (auto start = clock_.periodStart()) {
      const double late = MsBetween(*start, now) - tq::MovePeriod(program_.state());
      lateness.push_back(late);
      // Split at the end of the sleep of the poll that found the period over:
      // the loop's part (how long after the period's end that poll woke) and
      // the window's (from there until the first glyph of the move was shown).
      const double shown = MsBetween(clock_.sleptUntil(), now);
      noticed.push_back(late - shown);
      drawn.push_back(shown);
      if (auto poll = clock_.lastPoll(); poll && late > kLateNoteMs) {
        std::printf("note: a move %.2f ms late: its poll slept %.2f ms, then %.2f ms to the screen\n",
                    late, MsBetween(*poll, clock_.sleptUntil()), shown);
      }
    }
    if (static_cast<int>(lateness.size()) >= wanted) throw LeaveDeal{};
  }
  void onBeep(int) override { clock_.markBusy(); }
  void onClear() override { clock_.markBusy(); }

  std::vector<double> lateness, noticed, drawn;
  int wanted = 0;

 private:
  tq::Program& program_;
  WatchedClock& clock_;
};

tq::Program* g_program = nullptr;

// With no key pressed, a deal in which only the player can play never moves
// again: the computer skips every period and the stalemate never comes.
void LeaveDealThatCannotMove() {
  const auto [computer, player] = tq::FindPlayable(g_program->state());
  if (computer == 4 && player != 4) throw LeaveDeal{};
}

struct Options {
  int draws = 0, idleDraws = 0, polls = 0, level = 0, moves = 0;
  std::optional<std::uint32_t> seed;
};

std::optional<Options> Parse(int argc, char** argv) {
  Options o;
  for (int i = 2; i < argc; i += 2) {
    if (i + 1 >= argc) return std::nullopt;
    const int value = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--draws") == 0) {
      o.draws = value;
    } else if (std::strcmp(argv[i], "--idle-draws") == 0) {
      o.idleDraws = value;
    } else if (std::strcmp(argv[i], "--polls") == 0) {
      o.polls = value;
    } else if (std::strcmp(argv[i], "--level") == 0) {
      o.level = value;
    } else if (std::strcmp(argv[i], "--moves") == 0) {
      o.moves = value;
    } else if (std::strcmp(argv[i], "--seed") == 0) {
      o.seed = static_cast<std::uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
    } else {
      return std::nullopt;
    }
  }
  if (o.moves > 0 && (o.level < 1 || o.level > 5)) return std::nullopt;
  return o;
}

// The i-th timed glyph draw at the cursor, in microseconds. Glyphs alternate,
// so that every draw changes the cell's pixels.
double TimedGlyphDraw(tq::LcdScreen& screen, int i) {
  const auto start = Steady::now();
  screen.putChar(static_cast<std::uint8_t>(i % 2 ? 'A' + i % 26 : 232 + i % 4), false);
  return MsBetween(start, Steady::now()) * 1000;
}

void TimeDraws(tq::LcdScreen& screen, int rounds) {
  screen.clear();
  std::vector<double> us;
  us.reserve(rounds);
  for (int i = 0; i < rounds; ++i) {
    screen.locate(i % 20, (i / 20) % 4);
    us.push_back(TimedGlyphDraw(screen, i));
  }
  tq::bench::PrintFigure("draw_us", us, "us");
}

// A draw after the game has only polled for as long as between two of the
// computer's moves at level 5, while the window thread and the X server idled.
void TimeIdleDraws(tq::Program& program, int rounds) {
  tq::ProgramInternals internals(program);
  std::vector<double> us;
  for (int i = 0; i < rounds; ++i) {
    for (std::uint32_t slept = 0; slept < kIdleMs; slept += 5) internals.platform().clock.sleep(5);
    internals.screen().locate(i % 20, 0);
    us.push_back(TimedGlyphDraw(internals.screen(), i));
  }
  tq::bench::PrintFigure("idle_draw_us", us, "us");
}

void TimePolls(tq::Program& program, int rounds) {
  tq::ProgramInternals internals(program);
  std::vector<double> ms;
  ms.reserve(rounds);
  int held = 0;
  for (int i = 0; i < rounds; ++i) {
    const auto start = Steady::now();
    internals.platform().clock.sleep(5);
    if (!tq::TextEquals(internals.keyboard().readKey(), "")) ++held;
    ms.push_back(MsBetween(start, Steady::now()));
  }
  tq::bench::PrintFigure("poll_ms", ms, "ms");
  if (held > 0) std::printf("note: a key was seen held in %d of %d polls\n", held, rounds);
}

void TimeMoves(tq::Program& program, WatchedClock& clock, int level, int moves) {
  tq::ProgramInternals internals(program);
  MoveWatch watch(program, clock);
  watch.wanted = moves;
  program.setObserver(&watch);
  clock.watch(internals.timer());
  clock.loopPasses.clear();
  clock.beforePoll = LeaveDealThatCannotMove;
  const auto start = Steady::now();
  int deals = 0;
  while (static_cast<int>(watch.lateness.size()) < moves) {
    ++deals;
    internals.state().Level = level - 1;  // StartDeal counts it up
    clock.forgetPoll();
    try {
      internals.StartDeal();
    } catch (const LeaveDeal&) {
    }
  }
  clock.beforePoll = nullptr;
  program.setObserver(nullptr);
  const std::string l = std::to_string(level);
  tq::bench::PrintFigure("late_l" + l + "_ms", watch.lateness, "ms");
  tq::bench::PrintFigure("noticed_l" + l + "_ms", watch.noticed, "ms");
  tq::bench::PrintFigure("shown_l" + l + "_ms", watch.drawn, "ms");
  tq::bench::PrintFigure("loop_l" + l + "_ms", clock.loopPasses, "ms");
  std::printf("note: level %d: %zu moves in %d deals, %.1f s\n", level, watch.lateness.size(), deals,
              MsBetween(start, Steady::now()) / 1000);
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<Options> options = argc >= 2 ? Parse(argc, argv) : std::nullopt;
  if (!options) {
    std::fprintf(stderr, "usage: desktop_bench GAME_DIR [--draws N] [--idle-draws N] [--polls N] "
                 "[--level L --moves N] [--seed S]\n");
    return 2;
  }
  std::error_code error;
  std::filesystem::current_path(argv[1], error);
  if (error) {
    std::fprintf(stderr, "desktop_bench: cannot enter %s: %s\n", argv[1], error.message().c_str());
    return 2;
  }

  tq::platform::Platform& base = tq::platform::ThePlatform();
  static WatchedClock clock(base.clock);
  static tq::platform::Platform platform{clock,      base.keys,  base.graphics, base.window,
                                         base.wave,  base.files, base.text,     base.process};
  // The game's own object, as big as the game's; it lives until the process ends.
  static tq::Program& program = *new tq::Program(platform);
  g_program = &program;
  const auto startUp = Steady::now();
  // A fixed seed gives the same deals, and so the same moves, on every run.
  if (options->seed) program.overrideSeed(*options->seed);
  tq::ProgramInternals internals(program);
  // WindowReady is 0 from the Program's making until the first paint.
  std::optional<Steady::time_point> firstPaint;
  std::thread watcher([&] {
    while (internals.host().WindowReady.load() == 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
    firstPaint = Steady::now();
  });
  internals.StartUp();
  watcher.join();
  // Start-up waits for the window's first paint in 20 ms sleeps.
  tq::bench::PrintValue("startup_ms", MsBetween(startUp, Steady::now()), "ms");
  tq::bench::PrintValue("startup_sleep_ms", static_cast<double>(clock.askedMs), "ms");
  tq::bench::PrintValue("first_paint_ms", MsBetween(startUp, *firstPaint), "ms");
  tq::bench::PrintValue("ready_seen_ms", MsBetween(startUp, clock.lastTwentyEnd), "ms");

  if (options->draws > 0) TimeDraws(tq::ProgramInternals(program).screen(), options->draws);
  if (options->idleDraws > 0) TimeIdleDraws(program, options->idleDraws);
  if (options->polls > 0) TimePolls(program, options->polls);
  if (options->moves > 0) TimeMoves(program, clock, options->level, options->moves);
  std::fflush(stdout);
  platform.process.exit(0);
}
