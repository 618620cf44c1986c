// The rules of the game over its state alone: which pile a card fits, who can play, the texts of a card.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "game/game_state.h"
#include "runtime/text.h"

namespace tq {

// The pile a rank goes onto: a neighbour by one step beats the ace-king wrap,
// and the right pile beats the left.
Pile ChoosePile(const GameState& g, double rank);

// The first slot of each side whose card fits a pile: the computer's, the
// player's; 4 where none does.
std::pair<int, int> FindPlayable(const GameState& g);

// The rank letter of a card, and its suit character from a side's pair.
Text RankText(const GameState& g, double code);
Text SuitText(double code, const Text& suits);

// The rank texts of slots 0 to 3 joined: empty once a side has played out.
Text JoinedRanks(const std::array<OpenSlot, 4>& slots);

// How long the computer waits before each card at the current level, ms.
std::uint32_t MovePeriod(const GameState& g);

}  // namespace tq
