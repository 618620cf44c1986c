// The whole program in one object: the services it owns and the game it runs.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "game/game_observer.h"
#include "rules/game_state.h"
#include "rules/rules.h"
#include "host/host_window.h"
#include "image/image_object.h"
#include "input/beeper.h"
#include "input/keyboard.h"
#include "input/move_timer.h"
#include "lcd/lcd_screen.h"
#include "platform/platform.h"
#include "runtime/random_source.h"

namespace tq {

// One per process (tests make a fresh one per case). The game thread runs `run`,
// which never returns: the process ends when the window is closed.
class Program {
 public:
  explicit Program(platform::Platform& p);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  [[noreturn]] void run();

  // Who watches the screen, the beeps and the seeding; none by default.
  void setObserver(GameObserver* observer);
  // Replaces the seed that start-up takes from the clock, at that moment, so
  // that a run deals the same cards whenever it starts.
  void overrideSeed(std::uint32_t seed) { seedOverride_ = seed; }

  // The parts that something run before the game draws with: the screen, the
  // keys and the beeps, on the program's platform.
  struct Parts {
    platform::Platform& platform;
    LcdScreen& screen;
    Keyboard& keyboard;
    Beeper& beeper;
  };
  // Runs `opening` once, after the start-up and before the first title
  // screen: what the command line asked for before the game. When it
  // returns, the title screen follows.
  void setOpening(std::function<void(const Parts&)> opening) { opening_ = std::move(opening); }

  // What the game holds now; read it on the game thread, between its steps.
  const GameState& state() const { return g; }
  // The random source's state now. Nothing draws from it between the title
  // and a game's first shuffle, so at the title it is the seed of the coming
  // game: overrideSeed with it deals that game again.
  std::uint32_t randomState() const { return random.RandomSeed; }
  // Calls f with the BackBuffer (null before the window exists and once it has
  // gone), under its lock; on the game thread.
  template <typename F>
  void withBackBuffer(F&& f) {
    host.withBackBuffer(std::forward<F>(f));
  }

 private:
  // Tests, tools and benchmarks drive and inspect the parts through this one
  // door (tools/support/program_internals.h), never the game itself.
  friend class ProgramInternals;

  // Start-up and title screen.
  void StartUp();
  void TitleScreen();

  // Cards, deck and deal.
  DealEnd StartDeal();
  void ShuffleDeck(Deck& deck, double takenMark);
  void DealOpenCards();

  // Play loop, the player and the computer.
  DealEnd PlayLoop();
  bool PlayerMove(const Text& key);  // true when the player has won the deal
  bool ComputerMove();               // true when the computer has won the deal
  // Plays a side's slot onto the pile it fits: the card moves to the pile with
  // a beep and the deck's next card takes its place. True when that side has
  // played out.
  bool PlayCard(Side side, int slot, Pile pile);

  // Stalemate and turn-up: true when both decks are used up.
  bool TurnUp();

  // End of a deal: false when the game is over (after the key that ends it).
  bool EndDeal(DealEnd how);
  void showResultMessage(int sign);
  bool waitForKeyText(bool untilPressed);

  void sleep(std::uint32_t ms) { p.clock.sleep(ms); }
  void beep(int tone) { beeper.beep(static_cast<std::uint8_t>(tone)); }

  platform::Platform& p;
  HostWindow host;
  std::vector<ImageObject> images;
  LcdScreen screen;
  Keyboard keyboard;
  Beeper beeper;
  MoveTimer timer;
  RandomSource random;
  GameState g;
  GameObserver* observer_ = nullptr;
  std::optional<std::uint32_t> seedOverride_;
  std::function<void(const Parts&)> opening_;
};

// The game thread's whole life on the given platform, with the program's
// opening, if any (Program::setOpening).
[[noreturn]] void RunProgram(platform::Platform& p, std::function<void(const Program::Parts&)> opening = {});

}  // namespace tq
