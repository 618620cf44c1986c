// The rules of the game and their numbers, over its state alone: decks and slots,
// which pile a card fits, who can play, the pace, the score and the levels.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "rules/game_state.h"
#include "runtime/text.h"

namespace tq {

// The deck's and the open slots' sizes, kDeckCards and kOpenSlots, are the
// GameState's (game_state.h).

// FindPlayable's answer for a side with no card that fits.
inline constexpr int kNoSlot = kOpenSlots;

// A game is at most this many deals, one per level.
inline constexpr double kLevels = 5;

// The draw index that a turn-up leaves on a side whose deck it found used up.
inline constexpr double kUsedUpDrawIndex = kDeckCards;
// With its draw index d a side still holds 29 - d cards (deck and open slots):
// each play and each turn-up raises d by one card.
inline constexpr double kHeldCardsBase = kDeckCards + kOpenSlots - 1;

// What a deal shows its cards with: the letter of rank r is character r, and
// each side has its own two suit glyphs, suit 0 first.
inline constexpr char kRankLetters[] = "A23456789TJQK";
inline constexpr std::array<int, 2> kPlayerSuitCodes = {232, 235};
inline constexpr std::array<int, 2> kComputerSuitCodes = {233, 234};

// The computer's period is 5500 - 1000 x Level ms: 4500 at level 1, 500 at level 5.
inline constexpr double kPeriodBeforeLevelOne = 5500;
inline constexpr double kPeriodStepPerLevel = 1000;

// Added to the computer's timer, it makes the period count as over at the next
// test: a wrong key or a stalemate turn-up hands the computer its move.
inline constexpr std::uint32_t kEndPeriodNow = 99999;

enum class DealEnd { ComputerWins, PlayerWins, FinalCount };

// The rank of a card (1 to 13), or EmptyMark for an emptied slot.
double RankOf(CardCode code);

// The pile a rank goes onto: a neighbour by one step beats the ace-king wrap,
// and the right pile beats the left.
Pile ChoosePile(const GameState& g, double rank);

// The first slot of each side whose card fits a pile: the computer's, the
// player's; kNoSlot where none does.
std::pair<int, int> FindPlayable(const GameState& g);
// Neither side can play: the centre cards are turned up.
bool Stalemate(const GameState& g);

// The slot a key selects: the digits 1 to 4 the slots 0 to 3, a key of value 0
// the first, 5 to 9 the last.
double SlotForKey(const Text& key);

// A side has drawn past the last card of its deck.
bool DeckExhausted(const GameState& g, Side side);
// Both piles are closed: every turn-up found both decks used up, and the deal
// ends with the final count.
bool DecksUsedUp(const GameState& g);

// The rank letter of a card, and its suit character from a side's pair.
Text RankText(const GameState& g, double code);
Text SuitText(double code, const Text& suits);

// The rank texts of slots 0 to 3 joined: empty once a side has played out.
Text JoinedRanks(const Slots& slots);
bool PlayedOut(const Slots& slots);

// How long the computer waits before each card at the current level, ms.
std::uint32_t MovePeriod(const GameState& g);

// The score of the deal that has just ended this way: the cards the computer
// still holds when the player wins, minus the player's when the computer wins,
// and at the final count the computer's open cards less the player's.
double DealScore(const GameState& g, DealEnd how);
// Who has won, for the message: -1 the computer, 1 the player, 0 a draw. Reads
// the DealScore already set for a final count.
int Winner(const GameState& g, DealEnd how);
// The game goes on to the next level: a deal won with a positive score below
// the last level.
bool NextLevelFollows(const GameState& g);

}  // namespace tq
