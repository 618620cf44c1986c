// The turn-up of new centre cards with its 3-2-1 countdown (the stalemate test is in rules).
#include "field/field.h"
#include "game/program.h"
#include "rules/rules.h"

namespace tq {

bool Program::TurnUp() {
  for (int n = 3; n >= 1; --n) {
    field::ShowCountdown(screen, n);
    beep(0);
    for (int i = 0; i < 31; ++i) sleep(20);
  }
  // The player's next card goes onto the right pile, the computer's onto the left;
  // a used-up deck closes its pile.
  g.PlayerDrawIndex = g.PlayerDrawIndex + 1;
  g.ComputerDrawIndex = g.ComputerDrawIndex + 1;
  // Each side in turn: its next card's rank becomes its pile's, or its pile closes.
  auto turnUpSide = [this](Side side, double& pileRank, double& drawIndex, const Deck& deck, Pile pile) {
    if (DeckExhausted(g, side)) {
      pileRank = EmptyMark;
      field::ClearCard(screen, field::PilePlace(pile));
      drawIndex = kUsedUpDrawIndex;
    } else {
      pileRank = RankOf(deck[static_cast<int>(drawIndex)]);
    }
  };
  turnUpSide(Side::Player, g.RightPile, g.PlayerDrawIndex, g.PlayerDeck, Pile::Right);
  turnUpSide(Side::Computer, g.LeftPile, g.ComputerDrawIndex, g.ComputerDeck, Pile::Left);
  field::ClearCountdown(screen);
  // A closed pile's position lies beyond the letters; its letter is never shown.
  const Text rightLetter = RankText(g, g.RightPile);
  const Text leftLetter = RankText(g, g.LeftPile);
  if (!DeckExhausted(g, Side::Computer)) {
    field::ShowCard(screen, field::PilePlace(Pile::Left),
                    SuitText(g.ComputerDeck[static_cast<int>(g.ComputerDrawIndex)], g.ComputerSuits),
                    leftLetter);
  }
  if (!DeckExhausted(g, Side::Player)) {
    field::ShowCard(screen, field::PilePlace(Pile::Right),
                    SuitText(g.PlayerDeck[static_cast<int>(g.PlayerDrawIndex)], g.PlayerSuits), rightLetter);
  }
  if (DecksUsedUp(g)) return true;
  beep(0);
  beep(1);
  g.FreshTurnUp = 1;
  return false;
}

}  // namespace tq
