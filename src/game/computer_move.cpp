// The computer opponent's move: its lowest-numbered card that fits a pile.
#include "game/program.h"
#include "game/rules.h"
#include "runtime/numeric.h"

namespace tq {

bool Program::ComputerMove() {
  for (int s = 0; s <= 3; ++s) {
    const Pile pile = ChoosePile(g, FloorInt(g.ComputerSlots[s].code));
    if (pile != Pile::None) return PlayCard(Side::Computer, s, pile);
  }
  return false;  // the period passes without a card
}

}  // namespace tq
