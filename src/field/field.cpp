// The playing field on the LCD: showing and clearing cards, the countdown and the message.
#include "field/field.h"

#include "lcd/print_number.h"

namespace tq::field {

void ShowCard(LcdScreen& screen, CardPlace place, const Text& suit, const Text& rank) {
  screen.locate(place.column, place.suitRow);
  screen.print(suit, false);
  screen.locate(place.column, place.suitRow + 1);
  screen.print(rank, false);
}

void ClearCard(LcdScreen& screen, CardPlace place) { ShowCard(screen, place, " ", " "); }

void ShowCountdown(LcdScreen& screen, int n) {
  screen.locate(kCountdownColumn, kCountdownRow);
  PrintNumber(screen, n, false);
}

void ClearCountdown(LcdScreen& screen) {
  screen.locate(kCountdownColumn + 1, kCountdownRow);
  screen.print(" ", false);
}

void LocateMessage(LcdScreen& screen) { screen.locate(kMessageColumn, kMessageRow); }

}  // namespace tq::field
