// The game's own rules applied to a field read off the screen: which key the
// player would press, for scripts that play the game through a real window.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "rules/game_state.h"

namespace tq::test {

// The piles and both sides' open slots as the four printed rows show them
// (ScreenReader's rows in Printable's form): a card's code is its rank, an
// emptied slot or a closed pile (blanks in both its cells) EmptyMark. Nothing
// when a row is not 20 cells or a card's place holds neither a rank nor blanks.
std::optional<GameState> FieldState(const std::array<std::string, 4>& rows);

// A key 1 to 4 and the pile its card goes onto (Pile::None for a card that fits nowhere).
struct KeyChoice {
  int key;
  Pile pile;
};

// The player's first card that fits a pile, as the player bot plays.
std::optional<KeyChoice> NextKey(const GameState& g);
// A key that hands the computer its move: while one of the computer's cards
// fits, the player's first card that fits nowhere; otherwise NextKey.
std::optional<KeyChoice> YieldKey(const GameState& g);

}  // namespace tq::test
