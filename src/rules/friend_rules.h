// The rules of a deal between two people over one GameState: seat 0 in the player's fields, seat 1 in the computer's.
#pragma once

#include <array>
#include <functional>

#include "rules/game_state.h"
#include "rules/rules.h"

namespace tq {

// Seat 0 plays from the player's fields (PlayerDeck, PlayerSlots, PlayerDrawIndex),
// seat 1 from the computer's. Each seat sees the field as the player does in the
// game against the computer: its own cards under the piles and its own turn-up
// card on its right pile, so seat 1 sees the piles swapped (its right pile is
// LeftPile). The slots are never reordered: a seat's slot n is its card n + 1
// from the left.
inline constexpr int kSeats = 2;

constexpr int OtherSeat(int seat) { return 1 - seat; }

// A pile as a seat names it.
inline constexpr int kViewLeft = 0;
inline constexpr int kViewRight = 1;

// A card as the friend protocol numbers it: 2 x rank + suit, so 2 to 27, and 0
// for an emptied slot or a closed pile (EmptyMark).
int CardNumber(CardCode code);

// The pile of the state (Pile::Right or Pile::Left) that is a seat's left or
// right pile, and back.
Pile StatePile(int seat, int viewPile);
int ViewPile(int seat, Pile statePile);

// The card on top of a pile and whose it is. The GameState keeps the pile's rank
// only (the game shows the suit on its screen and forgets it); the friend
// protocol sends the whole card.
struct PileTop {
  CardCode code = EmptyMark;  // EmptyMark: the pile is closed
  int owner = 0;              // the seat whose card it is (a turn-up card is its deck's seat's)
};

// A friend deal: the state, and the top card of each of its piles.
struct FriendTable {
  GameState state;
  PileTop right;  // on RightPile
  PileTop left;   // on LeftPile
};

// The table as one seat sees it: its own cards as `you`, the friend's as `opp`,
// the piles as [left, right] of its view, with owner 0 for its own card and 1
// for the friend's.
struct SeatView {
  struct PileCard {
    int card = 0;
    int owner = 0;
  };
  std::array<int, kOpenSlots> you{};
  std::array<int, kOpenSlots> opp{};
  std::array<PileCard, 2> piles{};
  std::array<int, 2> decks{};  // cards left in [the seat's, the friend's] deck
};
SeatView ViewOf(const FriendTable& t, int seat);

// The cards left in a seat's deck (not counting its open slots).
int DeckLeft(const GameState& g, int seat);

// The pile (of the state) that a rank goes onto in a seat's view: ChoosePile
// asked from that seat's side, so a neighbour by one step beats the ace-king
// wrap and the seat's right pile beats its left. Pile::None: it fits neither.
Pile SeatChoosePile(const GameState& g, int seat, double rank);

// The first slot of a seat whose card fits a pile, or kNoSlot. Neither seat can
// play exactly when Stalemate (rules.h) holds: fitting does not depend on the side.
int FirstPlayable(const GameState& g, int seat);

// What a play is judged against: the piles and both seats' open cards as they
// were in one state sent to the seats.
struct FieldMemory {
  double rightPile = EmptyMark;
  double leftPile = EmptyMark;
  std::array<std::array<CardCode, kOpenSlots>, kSeats> slots{};
};
FieldMemory RememberField(const GameState& g);

enum class PlayJudgement {
  Wrong,  // the card in the slot fitted no pile in the seat's view as it saw it
  Stale,  // it fitted then, but the card has gone or it fits no pile now
  Fits,   // it fitted then, and the same card is still there and fits now
};
// A seat's press of `slot` (0 to 3), judged in its view of the state it saw
// (`seen`) and against the state now.
PlayJudgement JudgePlay(const GameState& now, const FieldMemory& seen, int seat, int slot);

// Plays a seat's slot onto the pile it fits now (JudgePlay said Fits): the card
// goes on top, the seat draws its next card into the slot (or the slot empties
// once its deck is used up). `pile` is the state's pile it went onto; `playedOut`
// that the seat has no open card left and so wins the deal.
struct PlayOutcome {
  Pile pile = Pile::None;
  bool playedOut = false;
};
PlayOutcome PlaySlot(FriendTable& t, int seat, int slot);

// The turn-up after a 3-2-1 countdown: seat 0's next card onto RightPile, seat
// 1's onto LeftPile; a used-up deck closes its pile. True when both piles are
// closed: the deal ends with the final count.
bool FriendTurnUp(FriendTable& t);

// A new deal: both decks shuffled by the game's shuffle (ShuffleCards, seat 0's
// deck first) from `nextUnit`, which gives numbers in [0, 1); four open cards a
// seat, both piles closed until the first turn-up.
void DealFriendCards(FriendTable& t, const std::function<double()>& nextUnit);

// How a deal ended. A walk-over is won by the seat still there.
enum class FriendEnd { PlayedOut, FinalCount, WalkOver };

// The deal's result: the winning seat (-1: a draw) and the score it adds to its
// total, as the game scores a deal: the cards the loser still holds (29 less its
// draw index), at the final count the difference of the open cards; 0 for a
// draw. `seat` is the one that played out, or the one still there at a
// walk-over; at the final count it is not used.
struct DealResult {
  int winner = -1;
  int score = 0;
};
DealResult FriendDealResult(const GameState& g, FriendEnd how, int seat);

}  // namespace tq
