// The LCD of the game against a friend: the field as the game's, the waiting, results and marks, drawn cell by cell.
#pragma once

#include <array>
#include <string>

#include "field/field.h"
#include "input/beeper.h"
#include "lcd/lcd_screen.h"
#include "platform/platform.h"

namespace tq::friends {

// What the whole LCD shows.
enum class Shown { Nothing, Line, Waiting, Intro, Field, Result, Scores, Over };

// The mark under the friend's cards that says why a key did nothing.
enum class Mark { None, Locked, Late };

// Remembers what it has drawn (the LCD keeps no text), so that a state draws
// only the cells it changes: a card moves with the beep of its side, as in
// the game against the computer, and nothing is drawn twice.
class FriendScreen {
 public:
  FriendScreen(LcdScreen& lcd, Beeper& beeper) : lcd_(lcd), beeper_(beeper) {}

  Shown shown() const { return shown_; }
  int deal() const { return deal_; }

  // One line on an empty LCD: connecting, or why the game ended.
  void line(const std::string& text);
  // The room's code while the friend has not come (empty: not yet known), and the wait text.
  void waiting(const std::string& code);
  // The deal's number, as the game shows its level.
  void intro(int deal);

  // The field from a state: your cards in the player's place with your
  // suits, the friend's where the computer's are with the other suits, the
  // piles as you see them. `field` draws it on an empty LCD with one beep.
  void field(const platform::FriendState& s);
  // A play of the state (by, slot, pile): the card leaves its slot for the
  // pile with its side's beep (yours low, the friend's high), and the next
  // card takes its place.
  void play(const platform::FriendState& s);
  // A turn-up: the countdown's digit goes, the piles' new cards come, two beeps.
  void turnUp(const platform::FriendState& s);
  // Every card cell as the state has it, without a beep.
  void cards(const platform::FriendState& s);
  // The countdown's 3, 2 or 1 with a beep, as at a turn-up; 0 takes it away.
  void countdown(int n);

  // The deal's result over the field: winner 0 you, 1 the friend, 2 a draw.
  void result(int winner);
  // Each side's score of the deal and the match's totals.
  void scores(const platform::FriendState& s);
  // The match's end: its result, the totals, and what "again" stands at.
  void over(const platform::FriendState& s, bool friendLeft);

  // The friend away, with the whole seconds of grace left (-1: here).
  void away(int grace);
  // This game's own connection being made again, with the whole seconds of
  // the grace left (-1: connected). Shown where the friend's away mark is,
  // over it, on the screens of a deal (the field, its intro, result and
  // scores); a new screen keeps it.
  void offline(int seconds);
  void mark(Mark m);

 private:
  void clear();
  void showCard(field::CardPlace place, int card, bool mine);
  void showPile(int pile, const std::array<int, 2>& top);
  void showNumberEndingAt(int column, int row, int n);
  void drawSpot();
  void drawMark();

  LcdScreen& lcd_;
  Beeper& beeper_;
  Shown shown_ = Shown::Nothing;
  int deal_ = 0;
  // What the field's cells show (card numbers, 0 blank), the countdown and the marks.
  std::array<int, kOpenSlots> you_{};
  std::array<int, kOpenSlots> opp_{};
  std::array<std::array<int, 2>, 2> piles_{};
  int count_ = 0;
  int away_ = -1;
  int offline_ = -1;
  Text spot_;  // what the away mark's cells show
  Mark mark_ = Mark::None;
};

// A card number of the protocol (2 x rank + suit) as the game's CardCode (rank + suit / 2).
double CardCodeOf(int card);

}  // namespace tq::friends
