// The whole program in one object: the services it owns and the game it runs.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "game/game_state.h"
#include "host/host_window.h"
#include "image/image_object.h"
#include "input/beeper.h"
#include "input/keyboard.h"
#include "input/move_timer.h"
#include "lcd/lcd_screen.h"
#include "lcd/screen_observer.h"
#include "platform/platform.h"
#include "runtime/random_source.h"

namespace tq {

enum class DealEnd { ComputerWins, PlayerWins, FinalCount };

// One per process (tests make a fresh one per case). The game thread runs `run`,
// which never returns: the process ends when the window is closed.
class Program {
 public:
  explicit Program(platform::Platform& p);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  [[noreturn]] void run();

  // Start-up and title screen.
  void StartUp();
  void TitleScreen();

  // Cards, deck and deal.
  DealEnd StartDeal();
  void ShuffleDeck(std::array<double, 26>& deck, double takenMark);
  void DealOpenCards();
  Pile ChoosePile(double rank) const;
  Text RankText(double code) const;
  Text SuitText(double code, const Text& suits) const;
  // The rank texts of slots 0 to 3 joined: empty once a side has played out.
  static Text JoinedRanks(const std::array<OpenSlot, 4>& slots);

  // Play loop, the player and the computer.
  DealEnd PlayLoop();
  bool PlayerMove(const Text& key);   // true when the player has won the deal
  bool ComputerMove();                // true when the computer has won the deal
  std::uint32_t MovePeriod() const;

  // Stalemate and turn-up.
  std::pair<int, int> FindPlayable() const;  // computer's slot, player's slot; 4 for none
  bool TurnUp();                             // true when both decks are used up

  // End of a deal: false when the game is over (after the key that ends it).
  bool EndDeal(DealEnd how);

  platform::Platform& p;
  HostWindow host;
  std::vector<ImageObject> images;
  ScreenObserver* observer = nullptr;
  LcdScreen screen;
  Keyboard keyboard;
  Beeper beeper;
  MoveTimer timer;
  RandomSource random;
  GameState g;

 private:
  void sleep(std::uint32_t ms) { p.clock.sleep(ms); }
  void beep(int tone) { beeper.beep(static_cast<std::uint8_t>(tone)); }
  void showResultMessage(int sign);
  bool waitForKeyText(bool untilPressed);
};

// The game thread's whole life on the given platform.
[[noreturn]] void RunProgram(platform::Platform& p);

}  // namespace tq
