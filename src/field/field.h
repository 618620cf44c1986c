// The playing field on the LCD: where the open cards, the piles, the countdown and
// the result message sit, and the one way a card is shown or cleared there.
#pragma once

#include "rules/game_state.h"
#include "lcd/lcd_screen.h"
#include "runtime/text.h"

namespace tq::field {

// A card takes two cells of one column: its suit, and its rank in the row below.
struct CardPlace {
  int column;
  int suitRow;
};

// The computer's slot n sits in column 10 + n of rows 0 and 1, the player's in
// column 15 + n of rows 2 and 3, under the piles.
inline constexpr int kComputerFirstColumn = 10;
inline constexpr int kComputerSuitRow = 0;
inline constexpr int kPlayerFirstColumn = 15;
inline constexpr int kPlayerSuitRow = 2;
// The centre piles, in rows 0 and 1.
inline constexpr int kLeftPileColumn = 15;
inline constexpr int kRightPileColumn = 18;
inline constexpr int kPileSuitRow = 0;
// The turn-up's countdown: PrintNumber's blank, then the digit in the next column.
inline constexpr int kCountdownColumn = 10;
inline constexpr int kCountdownRow = 3;
// The result message at the end of a deal, over the field; it goes on at the
// start of the next row.
inline constexpr int kMessageColumn = 1;
inline constexpr int kMessageRow = 1;

constexpr CardPlace SlotPlace(Side side, int slot) {
  return side == Side::Player ? CardPlace{kPlayerFirstColumn + slot, kPlayerSuitRow}
                              : CardPlace{kComputerFirstColumn + slot, kComputerSuitRow};
}
constexpr CardPlace PilePlace(Pile pile) {
  return {pile == Pile::Right ? kRightPileColumn : kLeftPileColumn, kPileSuitRow};
}

// Suit first, then rank, each placed with locate; neither ends its line.
void ShowCard(LcdScreen& screen, CardPlace place, const Text& suit, const Text& rank);
// An emptied slot or a closed pile: blanks in both cells.
void ClearCard(LcdScreen& screen, CardPlace place);

// The countdown's number n, and the blank over its digit once it is done.
void ShowCountdown(LcdScreen& screen, int n);
void ClearCountdown(LcdScreen& screen);

// Places the cursor where the result message starts.
void LocateMessage(LcdScreen& screen);

}  // namespace tq::field
