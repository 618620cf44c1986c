// The computer opponent's move: its lowest-numbered card that fits a pile.
#include "game/program.h"
#include "runtime/numeric.h"

namespace tq {

bool Program::ComputerMove() {
  int s = 0;
  Pile pile = Pile::None;
  double r = 0;
  for (; s <= 3; ++s) {
    r = FloorInt(g.ComputerSlots[s].code);
    pile = ChoosePile(r);
    if (pile != Pile::None) break;
  }
  if (pile == Pile::None) return false;  // the period passes without a card

  OpenSlot& slot = g.ComputerSlots[s];
  const int p = pile == Pile::Right ? 18 : 15;
  screen.locate(10 + s, 0);
  screen.print(" ", false);
  screen.locate(10 + s, 1);
  screen.print(" ", false);
  screen.locate(p, 0);
  screen.print(slot.suit, false);
  screen.locate(p, 1);
  screen.print(slot.rank, false);
  (pile == Pile::Right ? g.RightPile : g.LeftPile) = r;
  beep(1);
  g.ComputerDrawIndex = g.ComputerDrawIndex + 1;
  if (g.ComputerDrawIndex > 25) {
    slot = OpenSlot{EmptyMark, "", ""};
  } else {
    double card = g.ComputerDeck[static_cast<int>(g.ComputerDrawIndex)];
    slot = OpenSlot{card, RankText(card), SuitText(card, g.ComputerSuits)};
    screen.locate(10 + s, 0);
    screen.print(slot.suit, false);
    screen.locate(10 + s, 1);
    screen.print(slot.rank, false);
  }
  return TextEquals(JoinedRanks(g.ComputerSlots), "");
}

}  // namespace tq
