// What the SDL window's caption shows: the title as the UTF-8 that SDL wants, and the program's 16 x 16 icon.
// Limitations: title bytes outside ASCII and the half-width katakana show as
// '?'; one icon size only. Depends on: the generated icon table, only in the .cpp file.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tq::platform {

// ASCII stays as it is, the half-width katakana (161..223) become their
// Unicode forms, and any other byte becomes '?'. The text ends at a 0 byte.
std::string WindowTitleUtf8(const char* title);

constexpr int kIconSide = 16;

// Pixels as 0xAARRGGBB, rows top to bottom; transparent where alpha is 0.
const std::array<std::uint32_t, kIconSide * kIconSide>& ProgramIconPixels();

}  // namespace tq::platform
