// Helpers for scenarios inside a deal: a title ended by a key at its first poll,
// and the ticks at which the first deal's phases begin.
#pragma once

#include <functional>

#include "support/headless_game.h"

namespace tq::test {

// Space held at the title's first poll (tick 270) starts the game at once.
inline constexpr platform::Tick kTitleEnds = 270;
// Level screen: beep 120, 2000 sleep, beep 120; the deal's eight beeps; the
// turn-up's three countdown steps of 120 + 620 and its two closing beeps.
inline constexpr platform::Tick kDealStarts = kTitleEnds + 120 + 2000 + 120;
inline constexpr platform::Tick kTurnUpStarts = kDealStarts + 8 * 120;
inline constexpr platform::Tick kLoopStarts = kTurnUpStarts + 3 * 740 + 240;

inline void EndTitleAtOnce(HeadlessGame& game) { game.hp.holdKey(0x20, kTitleEnds, kTitleEnds + 5); }

// The key that selects the player's slot s.
inline int SlotKey(int s) { return '1' + s; }

// A seed whose first deal, when the loop starts, meets `wanted`; searched from 1.
std::uint32_t FindSeed(const std::function<bool(const GameState&)>& wanted);

}  // namespace tq::test
