// The computer opponent's move: its lowest-numbered card that fits a pile.
#include "game/program.h"
#include "rules/rules.h"

namespace tq {

bool Program::ComputerMove() {
  const int s = FindPlayable(g).first;
  if (s == kNoSlot) return false;  // the period passes without a card
  return PlayCard(Side::Computer, s, ChoosePile(g, RankOf(g.ComputerSlots[s].code)));
}

}  // namespace tq
