// Cards, deck and deal: the level screen, the shuffle, the open cards.
#include "field/field.h"
#include "game/program.h"
#include "rules/rules.h"
#include "rules/shuffle.h"
#include "lcd/print_number.h"
#include "runtime/numeric.h"

namespace tq {

namespace {

// "Please wait a moment", in half-width katakana.
const Text kWaitMessage = {'\xBC', '\xCA', '\xDE', '\xD7', '\xB8', ' ', '\xB5', '\xCF',
                           '\xC1', '\xB8', '\xC0', '\xDE', '\xBB', '\xB2', '\xA1'};

}  // namespace

// Raises the level before showing it, so the first deal after the title screen, which sets it to
// 0, is level 1.
DealEnd Program::StartDeal() {
  g.Level = g.Level + 1;
  screen.clear();
  beep(1);
  screen.locate(2, 1);
  screen.print("LEVEL", false);
  PrintNumber(screen, g.Level, true);
  screen.locate(2, 2);
  screen.print("GAME START", false);
  sleep(2000);
  beep(0);
  screen.clear();
  screen.locate(2, 1);
  screen.print(kWaitMessage, true);
  // The suit pairs and rank letters must be set before the open cards are dealt, since each card's
  // texts are cut from them.
  g.PlayerSuits = CharString(kPlayerSuitCodes[0]) + CharString(kPlayerSuitCodes[1]);
  g.ComputerSuits = CharString(kComputerSuitCodes[0]) + CharString(kComputerSuitCodes[1]);
  g.RankLetters = kRankLetters;
  // Both shuffles share one set of flags. The player's leaves all 26 at 1, which the computer's,
  // marking with 0, reads as free; that one leaves them at 0 for the next deal.
  ShuffleDeck(g.PlayerDeck, 1);
  ShuffleDeck(g.ComputerDeck, 0);
  DealOpenCards();
  // The first turn-up cannot find the decks used up, but its outcome is honoured.
  if (TurnUp()) return DealEnd::FinalCount;
  return PlayLoop();
}

void Program::ShuffleDeck(Deck& deck, double takenMark) {
  ShuffleCards(deck, g.TakenFlags, takenMark, [&] { return random.RandomUnit(); });
}

void Program::DealOpenCards() {
  // A draw index names the last card taken and is raised before each read, so -1 makes the first
  // card place 0.
  g.PlayerDrawIndex = -1;
  g.ComputerDrawIndex = -1;
  screen.clear();
  for (int s = 0; s < kOpenSlots; ++s) {
    g.PlayerDrawIndex = g.PlayerDrawIndex + 1;
    double playerCard = g.PlayerDeck[static_cast<int>(g.PlayerDrawIndex)];
    OpenSlot& mine = g.PlayerSlots[s];
    // A code holds rank and suit: place 3 of the shuffle gives 3 / 2 + 1 = 2.5, rank 2 with the
    // pair's second suit.
    mine.rank = RankText(g, playerCard);
    mine.suit = SuitText(playerCard, g.PlayerSuits);

    g.ComputerDrawIndex = g.ComputerDrawIndex + 1;
    double computerCard = g.ComputerDeck[static_cast<int>(g.ComputerDrawIndex)];
    OpenSlot& theirs = g.ComputerSlots[s];
    theirs.rank = RankText(g, computerCard);
    theirs.suit = SuitText(computerCard, g.ComputerSuits);

    field::ShowCard(screen, field::SlotPlace(Side::Player, s), mine.suit, mine.rank);
    beep(0);
    field::ShowCard(screen, field::SlotPlace(Side::Computer, s), theirs.suit, theirs.rank);
    beep(0);

    mine.code = playerCard;
    theirs.code = computerCard;
  }
}

}  // namespace tq
