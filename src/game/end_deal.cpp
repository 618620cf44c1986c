// End of a deal: the score, the result message, the level and score screen, and
// either the next level or game over.
#include "field/field.h"
#include "game/program.h"
#include "rules/rules.h"
#include "lcd/print_number.h"

namespace tq {

namespace {

Text Codes(std::initializer_list<int> codes) {
  Text t;
  for (int c : codes) t.push_back(static_cast<char>(c));
  return t;
}

}  // namespace

void Program::showResultMessage(int sign) {
  // Printed over the playing field, whose cards stay on the screen.
  field::LocateMessage(screen);
  if (sign == 0) {
    screen.print(Codes({203, 183, 220, 185}), true);  // a draw
    return;
  }
  if (sign < 0) {
    screen.print("TQ-316", false);  // the TQ-316 has won
    screen.print(Codes({201}), true);
  } else {
    screen.print(Codes({177, 197, 192}), false);  // you have won
    screen.print(" ", false);
    screen.print(Codes({201}), true);
  }
  screen.print("     ", false);
  screen.print(Codes({182, 193}), false);
  screen.print(" !!", true);
  for (int i = 0; i < 5; ++i) beep(sign < 0 ? 0 : 1);
}

bool Program::waitForKeyText(bool untilPressed) {
  for (;;) {
    sleep(10);
    bool pressed = !TextEquals(keyboard.readKey(), "");
    if (pressed == untilPressed) return pressed;
  }
}

bool Program::EndDeal(DealEnd how) {
  g.DealScore = DealScore(g, how);
  showResultMessage(Winner(g, how));
  sleep(1000);
  waitForKeyText(false);
  screen.clear();
  screen.locate(5, 1);
  screen.print("LEVEL ", false);
  PrintNumber(screen, g.Level, true);
  screen.print("     ", false);
  screen.print("SCORE ", false);
  PrintNumber(screen, g.DealScore, true);
  g.TotalScore = g.TotalScore + g.DealScore;
  if (NextLevelFollows(g)) {
    sleep(5000);
    return true;
  }
  screen.locate(4, 0);
  screen.print("GAME OVER", false);
  screen.locate(3, 3);
  screen.print("TOTAL SCORE ", false);
  PrintNumber(screen, g.TotalScore, false);
  waitForKeyText(true);
  return false;
}

}  // namespace tq
