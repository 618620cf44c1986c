// The LCD of the game against a friend: the field as the game's, the waiting, results and marks, drawn cell by cell.
#include "friend/friend_screen.h"

#include <algorithm>

#include "friend/friend_texts.h"
#include "lcd/print_number.h"
#include "rules/rules.h"
#include "runtime/number_to_text.h"

namespace tq::friends {

namespace {

using platform::FriendState;

// Free cells of every screen of a match: the away mark in the top row's
// first columns, the key's mark in the bottom row's, both left of the field.
constexpr int kAwayColumn = 0;
constexpr int kAwayRow = 0;
constexpr int kAwayWidth = 8;  // "AWAY 20" and a blank; "OFFLINE 20" takes 10, all the columns left of the field
constexpr int kMarkColumn = 0;
constexpr int kMarkRow = 3;
constexpr int kMarkWidth = 7;  // "LOCKED" and a blank

// Blanks wipe what a longer text left in the cells; a text longer than width is cut.
Text Padded(Text t, std::size_t width) {
  t.resize(width, ' ');
  return t;
}

// The card's lowest bit picks the suit, and the side picks which pair of characters draws it.
Text Suit(int card, bool mine) {
  const auto& codes = mine ? kPlayerSuitCodes : kComputerSuitCodes;
  return CharString(codes[static_cast<std::size_t>(card % 2)]);
}

// Cards 2 and 3 share the first letter, 4 and 5 the second. Card 0 means no card and would index
// before the letters, so showCard sorts it out first.
Text Rank(int card) { return CharString(static_cast<unsigned char>(kRankLetters[card / 2 - 1])); }

}  // namespace

// The halving is whole-number, then an odd card adds a half: 6 gives 3.0 and 7 gives 3.5.
double CardCodeOf(int card) { return card / 2 + (card % 2) / 2.0; }

// The members reset here record what the LCD shows, and the drawing methods skip whatever matches
// them, so they must be blanked together with the LCD. offline_ is kept, as a lost connection
// outlasts a change of screen; shown_ is left to the caller.
void FriendScreen::clear() {
  lcd_.clear();
  you_ = {};
  opp_ = {};
  piles_ = {};
  count_ = 0;
  away_ = -1;
  spot_.clear();
  mark_ = Mark::None;
}

void FriendScreen::line(const std::string& text) {
  clear();
  offline_ = -1;
  shown_ = Shown::Line;
  lcd_.locate(1, 1);
  lcd_.print(text, false);
}

// Without a code, before the server has named the room, its row stays blank.
void FriendScreen::waiting(const std::string& code) {
  clear();
  offline_ = -1;
  shown_ = Shown::Waiting;
  if (!code.empty()) {
    lcd_.locate(2, 1);
    lcd_.print("ROOM " + code, false);
  }
  lcd_.locate(2, 2);
  lcd_.print(kWaitText, false);
}

void FriendScreen::intro(int deal) {
  clear();
  shown_ = Shown::Intro;
  deal_ = deal;
  beeper_.beep(1);
  lcd_.locate(2, 1);
  lcd_.print("DEAL", false);
  PrintNumber(lcd_, deal, false);
  lcd_.locate(2, 2);
  lcd_.print("GAME START", false);
}

void FriendScreen::showCard(field::CardPlace place, int card, bool mine) {
  if (card == 0) {
    field::ClearCard(lcd_, place);
  } else {
    field::ShowCard(lcd_, place, Suit(card, mine), Rank(card));
  }
}

// top holds the card and the side that laid it; side 0 gets the player's suit characters.
void FriendScreen::showPile(int pile, const std::array<int, 2>& top) {
  showCard(field::PilePlace(pile == 0 ? Pile::Left : Pile::Right), top[0], top[1] == 0);
  piles_[static_cast<std::size_t>(pile)] = top;
}

// clear() has to come before cards(): with the remembered cards at 0, every card present counts as
// changed and is drawn.
void FriendScreen::field(const FriendState& s) {
  clear();
  shown_ = Shown::Field;
  deal_ = s.deal;
  cards(s);
  beeper_.beep(0);
}

// Draws only the differences from what is remembered, so the same state given twice draws nothing
// the second time. A card that became 0 is cleared from its place.
void FriendScreen::cards(const FriendState& s) {
  for (int i = 0; i < kOpenSlots; ++i) {
    const auto n = static_cast<std::size_t>(i);
    if (opp_[n] != s.opp[n]) showCard(field::SlotPlace(Side::Computer, i), s.opp[n], false);
    opp_[n] = s.opp[n];
    if (you_[n] != s.you[n]) showCard(field::SlotPlace(Side::Player, i), s.you[n], true);
    you_[n] = s.you[n];
  }
  // A closed pile on an LCD just cleared is blank already.
  for (int p = 0; p < 2; ++p) {
    if (piles_[static_cast<std::size_t>(p)] != s.piles[static_cast<std::size_t>(p)]) {
      showPile(p, s.piles[static_cast<std::size_t>(p)]);
    }
  }
}

// Needs by, slot and pile to be set, as slot and pile are used as indexes; FriendGame checks this
// before it calls. The state is the one after the play, so its slot already holds the replacement
// card.
void FriendScreen::play(const FriendState& s) {
  const bool mine = s.by == 0;
  const auto slot = static_cast<std::size_t>(s.slot);
  const field::CardPlace place = field::SlotPlace(mine ? Side::Player : Side::Computer, s.slot);
  field::ClearCard(lcd_, place);
  showPile(s.pile, s.piles[static_cast<std::size_t>(s.pile)]);
  beeper_.beep(mine ? 0 : 1);
  auto& shown = mine ? you_ : opp_;
  const auto& now = mine ? s.you : s.opp;
  // The replacement appears only after the pile and the beep. Remembering it keeps the cards()
  // call that follows from drawing it again.
  showCard(place, now[slot], mine);
  shown[slot] = now[slot];
}

// Both piles are drawn without comparing, even if a new top equals the old one.
void FriendScreen::turnUp(const FriendState& s) {
  countdown(0);
  // The friend's turn-up card goes on your left pile, yours on your right, as the computer's and the player's.
  showPile(0, s.piles[0]);
  showPile(1, s.piles[1]);
  beeper_.beep(0);
  beeper_.beep(1);
}

void FriendScreen::countdown(int n) {
  // A repeated state with the same count neither redraws nor beeps again.
  if (n == count_) return;
  if (n == 0) {
    field::ClearCountdown(lcd_);
  } else {
    field::ShowCountdown(lcd_, n);
    beeper_.beep(0);
  }
  count_ = n;
}

// Written over the field without clear(), so the cards stay visible around the message. A winner
// of 2 is a draw, which has no beeps.
void FriendScreen::result(int winner) {
  shown_ = Shown::Result;
  mark(Mark::None);
  field::LocateMessage(lcd_);
  if (winner == 2) {
    lcd_.print(kDraw, true);
    return;
  }
  lcd_.print(winner == 0 ? kYou : kOther, false);
  lcd_.print(" ", false);
  lcd_.print(kNo, true);
  lcd_.print("     ", false);
  lcd_.print(kWin, false);
  lcd_.print(" !!", true);
  for (int i = 0; i < 5; ++i) beeper_.beep(winner == 0 ? 1 : 0);
}

// Aligns to the right: 20 ending at column 12 starts at 12 - 2 + 1 = 11.
void FriendScreen::showNumberEndingAt(int column, int row, int n) {
  const Text t = NumberToText(n);
  lcd_.locate(column - static_cast<int>(t.size()) + 1, row);
  lcd_.print(t, false);
}

void FriendScreen::scores(const FriendState& s) {
  // clear() sets away_ to -1, so the grace is saved first and drawn again at the end.
  const int grace = away_;
  clear();
  shown_ = Shown::Scores;
  lcd_.locate(0, 1);
  lcd_.print("DEAL", false);
  PrintNumber(lcd_, s.deal, false);
  lcd_.locate(8, 1);
  lcd_.print("SCORE TOTAL", false);
  lcd_.locate(0, 2);
  lcd_.print("YOU", false);
  // Only the winner's row gets the deal's score; after a draw both rows show 0.
  showNumberEndingAt(12, 2, s.winner == 0 ? s.score : 0);
  showNumberEndingAt(18, 2, s.totals[0]);
  lcd_.locate(0, 3);
  lcd_.print("FRIEND", false);
  showNumberEndingAt(12, 3, s.winner == 1 ? s.score : 0);
  showNumberEndingAt(18, 3, s.totals[1]);
  away(grace);
}

// May be called again for each new state: the first call draws the whole screen, later ones only
// the bottom row, where the players' answers change.
void FriendScreen::over(const FriendState& s, bool friendLeft) {
  const int grace = away_;
  if (shown_ != Shown::Over) {
    clear();
    shown_ = Shown::Over;
    lcd_.locate(9, 0);
    lcd_.print("MATCH OVER", false);
    lcd_.locate(1, 1);
    if (s.winner == 2) {
      lcd_.print(kDraw, false);
    } else {
      lcd_.print((s.winner == 0 ? kYou : kOther) + " " + kNo + " " + kWin + " !!", false);
    }
    lcd_.locate(1, 2);
    lcd_.print("YOU", false);
    PrintNumber(lcd_, s.totals[0], false);
    lcd_.print("  FRIEND", false);
    PrintNumber(lcd_, s.totals[1], false);
    away(grace);
  }
  // The order matters: a friend who has left outweighs any answer, and the player's own wish for
  // another match outweighs the friend's.
  Text again;
  if (friendLeft) {
    again = "FRIEND HAS LEFT";
  } else if (s.again[0] == 1) {
    again = "WAITING FOR FRIEND";
  } else if (s.again[1] == 1) {
    again = "FRIEND: AGAIN? 1/4";
  } else {
    again = "1:AGAIN  4:END";
  }
  lcd_.locate(1, 3);
  lcd_.print(Padded(again, 18), false);  // never the last cell, whose print would scroll
}

// Outside a match there is no friend to be away, so the grace is dropped and a mark still drawn is
// wiped.
void FriendScreen::away(int grace) {
  if (shown_ == Shown::Nothing || shown_ == Shown::Line || shown_ == Shown::Waiting) grace = -1;
  away_ = grace;
  drawSpot();
}

// -1 takes the mark off, and an away mark still counting shows in its place.
void FriendScreen::offline(int seconds) {
  offline_ = seconds;
  drawSpot();
}

// Both marks share these cells, and offline wins where the screen has room for it.
void FriendScreen::drawSpot() {
  // The match's end writes from column 9 of the top row: no room there.
  const bool deal = shown_ == Shown::Intro || shown_ == Shown::Field || shown_ == Shown::Result || shown_ == Shown::Scores;
  Text text;
  if (offline_ >= 0 && deal) {
    text = "OFFLINE " + NumberToText(offline_);
  } else if (away_ >= 0) {
    text = "AWAY " + NumberToText(away_);
  }
  if (text == spot_) return;
  // Covers the old text too: from OFFLINE 20 to AWAY 5 the width is 10, so no old characters
  // remain.
  const std::size_t width = std::max<std::size_t>({kAwayWidth, text.size(), spot_.size()});
  spot_ = text;
  lcd_.locate(kAwayColumn, kAwayRow);
  lcd_.print(Padded(text, width), false);
}

void FriendScreen::mark(Mark m) {
  // Only the field carries this mark; on other screens a request for one becomes none.
  if (shown_ != Shown::Field) m = Mark::None;
  if (m == mark_) return;
  mark_ = m;
  drawMark();
}

void FriendScreen::drawMark() {
  const char* text = mark_ == Mark::Locked ? "LOCKED" : mark_ == Mark::Late ? "LATE" : "";
  lcd_.locate(kMarkColumn, kMarkRow);
  // With no mark this prints seven blanks, which erases the old one.
  lcd_.print(Padded(text, kMarkWidth), false);
}

}  // namespace tq::friends
