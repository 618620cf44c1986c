// The play loop: a poll every 5 ms with the player's key, the stalemate test and
// the computer's timer.
#include "game/program.h"
#include "runtime/numeric.h"
#include "runtime/text_to_number.h"

namespace tq {

namespace {

// Makes the computer's period count as over at the next test.
constexpr std::uint32_t kEndPeriodNow = 99999;

}  // namespace

std::uint32_t Program::MovePeriod() const {
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(5500 - 1000 * g.Level));
}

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
      auto [computerSlot, playerSlot] = FindPlayable();
      if (computerSlot == 4 && playerSlot == 4) {
        if (TurnUp()) return DealEnd::FinalCount;
        timer.advanceTimer(kEndPeriodNow);
      }
      if (timer.timerElapsed(MovePeriod()) == 0) continue;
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
  g.SelectedSlot = TextToNumber(key) - 1;
  if (g.SelectedSlot == -1) {
    g.SelectedSlot = 0;
  } else if (g.SelectedSlot > 3) {
    g.SelectedSlot = 3;
  }
  g.KeyLatch = g.SelectedSlot;
  const int s = static_cast<int>(g.SelectedSlot);
  OpenSlot& slot = g.PlayerSlots[s];
  const double r = FloorInt(slot.code);
  const Pile pile = ChoosePile(r);
  if (pile == Pile::None) {
    timer.advanceTimer(kEndPeriodNow);  // a wrong key hands the computer its move
    return false;
  }
  const int p = pile == Pile::Right ? 18 : 15;
  screen.locate(15 + s, 2);
  screen.print(" ", false);
  screen.locate(15 + s, 3);
  screen.print(" ", false);
  screen.locate(p, 0);
  screen.print(slot.suit, false);
  screen.locate(p, 1);
  screen.print(slot.rank, false);
  (pile == Pile::Right ? g.RightPile : g.LeftPile) = r;
  beep(0);
  g.PlayerDrawIndex = g.PlayerDrawIndex + 1;
  if (g.PlayerDrawIndex > 25) {
    slot = OpenSlot{EmptyMark, "", ""};
  } else {
    double card = g.PlayerDeck[static_cast<int>(g.PlayerDrawIndex)];
    slot = OpenSlot{card, RankText(card), SuitText(card, g.PlayerSuits)};
    screen.locate(15 + s, 2);
    screen.print(slot.suit, false);
    screen.locate(15 + s, 3);
    screen.print(slot.rank, false);
  }
  return TextEquals(JoinedRanks(g.PlayerSlots), "");
}

}  // namespace tq
