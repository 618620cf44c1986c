// The program's 16 x 16 window icon, from the generated icon table.
// Limitations: one size only. Depends on: nothing.
#pragma once

#include <array>
#include <cstdint>

namespace tq::platform {

constexpr int kIconSide = 16;

// Pixels as 0xAARRGGBB, rows top to bottom; transparent where alpha is 0.
const std::array<std::uint32_t, kIconSide * kIconSide>& ProgramIconPixels();

}  // namespace tq::platform
