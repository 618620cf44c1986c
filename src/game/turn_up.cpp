// The turn-up of new centre cards with its 3-2-1 countdown (the stalemate test is in rules).
#include "game/program.h"
#include "game/rules.h"
#include "lcd/print_number.h"
#include "runtime/numeric.h"

namespace tq {

bool Program::TurnUp() {
  for (int n = 3; n >= 1; --n) {
    screen.locate(10, 3);
    PrintNumber(screen, n, false);
    beep(0);
    for (int i = 0; i < 31; ++i) sleep(20);
  }
  g.PlayerDrawIndex = g.PlayerDrawIndex + 1;
  g.ComputerDrawIndex = g.ComputerDrawIndex + 1;
  if (g.PlayerDrawIndex > 25) {
    g.RightPile = EmptyMark;
    screen.locate(18, 0);
    screen.print(" ", false);
    screen.locate(18, 1);
    screen.print(" ", false);
    g.PlayerDrawIndex = 26;
  } else {
    g.RightPile = FloorInt(g.PlayerDeck[static_cast<int>(g.PlayerDrawIndex)]);
  }
  if (g.ComputerDrawIndex > 25) {
    g.LeftPile = EmptyMark;
    screen.locate(15, 0);
    screen.print(" ", false);
    screen.locate(15, 1);
    screen.print(" ", false);
    g.ComputerDrawIndex = 26;
  } else {
    g.LeftPile = FloorInt(g.ComputerDeck[static_cast<int>(g.ComputerDrawIndex)]);
  }
  screen.locate(11, 3);
  screen.print(" ", false);
  // A closed pile's position lies beyond the letters; its letter is never shown.
  const Text rightLetter = RankText(g, g.RightPile);
  const Text leftLetter = RankText(g, g.LeftPile);
  if (g.ComputerDrawIndex < 26) {
    screen.locate(15, 0);
    screen.print(SuitText(g.ComputerDeck[static_cast<int>(g.ComputerDrawIndex)], g.ComputerSuits),
                 false);
    screen.locate(15, 1);
    screen.print(leftLetter, false);
  }
  if (g.PlayerDrawIndex < 26) {
    screen.locate(18, 0);
    screen.print(SuitText(g.PlayerDeck[static_cast<int>(g.PlayerDrawIndex)], g.PlayerSuits),
                 false);
    screen.locate(18, 1);
    screen.print(rightLetter, false);
  }
  if (g.RightPile + g.LeftPile == 100) return true;
  beep(0);
  beep(1);
  g.FreshTurnUp = 1;
  return false;
}

}  // namespace tq
