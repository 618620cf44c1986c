// The game's one record: level, scores, decks, open slots, centre piles, key latch.
#pragma once

#include <array>

#include "runtime/text.h"

namespace tq {

// A deck holds every rank in two suits; a side shows four of its cards open.
inline constexpr int kDeckCards = 26;
inline constexpr int kOpenSlots = 4;

// A card is rank + suit / 2: 1, 1.5, 2, ... 13, 13.5.
using CardCode = double;

// An emptied slot or a closed pile: |50 - r| is never 1 or 12 for a rank.
inline constexpr double EmptyMark = 50;

struct OpenSlot {
  double code = 0;  // a CardCode, or EmptyMark
  Text rank;        // one rank letter, or empty
  Text suit;        // one suit character, or empty
};

enum class Pile { None, Right, Left };

enum class Side { Player, Computer };

using Deck = std::array<double, kDeckCards>;
using Slots = std::array<OpenSlot, kOpenSlots>;

struct GameState {
  double Level = 0;
  double TotalScore = 0;
  double DealScore = 0;
  Deck PlayerDeck{};
  Deck ComputerDeck{};
  std::array<double, kDeckCards> TakenFlags{};
  double PlayerDrawIndex = -1;
  double ComputerDrawIndex = -1;
  Slots PlayerSlots{};
  Slots ComputerSlots{};
  double RightPile = 0;
  double LeftPile = 0;
  Text RankLetters;
  Text PlayerSuits;
  Text ComputerSuits;
  double SelectedSlot = 0;
  double KeyLatch = 0;
  double FreshTurnUp = 0;
};

}  // namespace tq
