// The play loop: a poll every 5 ms with the player's key, the stalemate test and
// the computer's timer.
#include "game/program.h"
#include "rules/rules.h"

namespace tq {

DealEnd Program::PlayLoop() {
  for (;;) {
    timer.startTimer();  // entry A
    for (;;) {
      sleep(5);
      Text key = keyboard.readKey();
      if (TextEquals(key, "")) {
        g.KeyLatch = -1;
      } else if (g.KeyLatch != g.SelectedSlot) {
        if (PlayerMove(key)) return DealEnd::PlayerWins;
      }
      if (Stalemate(g)) {
        if (TurnUp()) return DealEnd::FinalCount;
        timer.advanceTimer(kEndPeriodNow);
      }
      if (timer.timerElapsed(MovePeriod(g)) == 0) continue;
      if (g.FreshTurnUp == 1) {
        g.FreshTurnUp = 0;
        break;  // to entry A
      }
      if (ComputerMove()) return DealEnd::ComputerWins;
      break;  // to entry A
    }
  }
}

bool Program::PlayerMove(const Text& key) {
  g.SelectedSlot = SlotForKey(key);
  g.KeyLatch = g.SelectedSlot;
  const int s = static_cast<int>(g.SelectedSlot);
  const Pile pile = ChoosePile(g, RankOf(g.PlayerSlots[s].code));
  if (pile == Pile::None) {
    timer.advanceTimer(kEndPeriodNow);  // a wrong key hands the computer its move
    return false;
  }
  return PlayCard(Side::Player, s, pile);
}

}  // namespace tq
