// The KeyMap: the characters of each virtual key, plain, shifted, caps, caps + shifted.
#pragma once

#include <array>
#include <cstdint>

namespace tq {

// Columns by 2 * capsMode + shift.
using KeyMap = std::array<std::array<std::uint8_t, 4>, 256>;

// Writes every row of the game's keyboard (a Japanese layout); the rest stay 0.
void FillKeyMap(KeyMap& map);

}  // namespace tq
