// Playing a card of either side onto a centre pile: one body for the player and the computer.
#include "field/field.h"
#include "game/program.h"
#include "rules/rules.h"

namespace tq {

bool Program::PlayCard(Side side, int s, Pile pile) {
  const bool mine = side == Side::Player;
  Slots& slots = mine ? g.PlayerSlots : g.ComputerSlots;
  const Deck& deck = mine ? g.PlayerDeck : g.ComputerDeck;
  double& drawIndex = mine ? g.PlayerDrawIndex : g.ComputerDrawIndex;
  const Text& suits = mine ? g.PlayerSuits : g.ComputerSuits;
  // The player's moves beep low, the computer's high.
  const int tone = mine ? 0 : 1;

  OpenSlot& slot = slots[s];
  const field::CardPlace place = field::SlotPlace(side, s);
  field::ClearCard(screen, place);
  field::ShowCard(screen, field::PilePlace(pile), slot.suit, slot.rank);
  (pile == Pile::Right ? g.RightPile : g.LeftPile) = RankOf(slot.code);
  beep(tone);
  drawIndex = drawIndex + 1;
  if (DeckExhausted(g, side)) {
    slot = OpenSlot{EmptyMark, "", ""};
  } else {
    const double card = deck[static_cast<int>(drawIndex)];
    slot = OpenSlot{card, RankText(g, card), SuitText(card, suits)};
    field::ShowCard(screen, place, slot.suit, slot.rank);
  }
  return PlayedOut(slots);
}

}  // namespace tq
