// Playing a card of either side onto a centre pile: one body for the player and the computer.
#include "game/program.h"
#include "game/rules.h"
#include "runtime/numeric.h"

namespace tq {

namespace {

// A side's cards, and where and how its moves show: the player's slots sit in
// columns 15 to 18 of rows 2 and 3 and beep low, the computer's in columns 10
// to 13 of rows 0 and 1 and beep high.
struct Seat {
  std::array<OpenSlot, 4>& slots;
  const std::array<double, 26>& deck;
  double& drawIndex;
  const Text& suits;
  int firstColumn;
  int suitRow;
  int tone;
};

}  // namespace

bool Program::PlayCard(Side side, int s, Pile pile) {
  Seat seat = side == Side::Player
                  ? Seat{g.PlayerSlots, g.PlayerDeck, g.PlayerDrawIndex, g.PlayerSuits, 15, 2, 0}
                  : Seat{g.ComputerSlots, g.ComputerDeck, g.ComputerDrawIndex, g.ComputerSuits, 10, 0, 1};
  OpenSlot& slot = seat.slots[s];
  const int column = seat.firstColumn + s;
  const int p = pile == Pile::Right ? 18 : 15;
  screen.locate(column, seat.suitRow);
  screen.print(" ", false);
  screen.locate(column, seat.suitRow + 1);
  screen.print(" ", false);
  screen.locate(p, 0);
  screen.print(slot.suit, false);
  screen.locate(p, 1);
  screen.print(slot.rank, false);
  (pile == Pile::Right ? g.RightPile : g.LeftPile) = FloorInt(slot.code);
  beep(seat.tone);
  seat.drawIndex = seat.drawIndex + 1;
  if (seat.drawIndex > 25) {
    slot = OpenSlot{EmptyMark, "", ""};
  } else {
    const double card = seat.deck[static_cast<int>(seat.drawIndex)];
    slot = OpenSlot{card, RankText(g, card), SuitText(card, seat.suits)};
    screen.locate(column, seat.suitRow);
    screen.print(slot.suit, false);
    screen.locate(column, seat.suitRow + 1);
    screen.print(slot.rank, false);
  }
  return TextEquals(JoinedRanks(seat.slots), "");
}

}  // namespace tq
