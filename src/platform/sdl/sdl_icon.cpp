/* The program's 16 x 16 window icon.
 *
 * Implements: a tiny picture of the pocket computer (a grey case with its
 *   green display and two rows of keys), kept as text art so that the backend
 *   needs no picture file and no image library.
 * Limitations: one size only; the desktop scales it where it wants another.
 * Dependencies: none.
 */
#include "platform/sdl/sdl_icon.h"

#include <cstddef>

namespace tq::platform {

namespace {

constexpr const char* kArt[kIconSide] = {
    "................",
    "................",
    "................",
    ".##############.",
    "#kkkkkkkkkkkkkk#",
    "#kLLLLLLLLLLLLk#",
    "#kLddLdLddLdLLk#",
    "#kLLLLLLLLLLLLk#",
    "#kkkkkkkkkkkkkk#",
    "#kwkwkwkwkwkwkk#",
    "#kkkkkkkkkkkkkk#",
    "#kwkwkwkwkwkrrk#",
    "#kkkkkkkkkkkkkk#",
    ".##############.",
    "................",
    "................",
};

constexpr std::uint32_t ColourOf(char c) {
  switch (c) {
    case '#': return 0xFF202020;  // outline
    case 'k': return 0xFF707880;  // case
    case 'L': return 0xFFA8C8A0;  // display
    case 'd': return 0xFF304030;  // characters on the display
    case 'w': return 0xFFE0E0E0;  // keys
    case 'r': return 0xFFC04040;  // the wide red key
    default: return 0x00000000;   // transparent
  }
}

}  // namespace

const std::array<std::uint32_t, kIconSide * kIconSide>& ProgramIconPixels() {
  static const auto pixels = [] {
    std::array<std::uint32_t, kIconSide * kIconSide> px{};
    for (int y = 0; y < kIconSide; ++y) {
      for (int x = 0; x < kIconSide; ++x) {
        px[static_cast<std::size_t>(y * kIconSide + x)] = ColourOf(kArt[y][x]);
      }
    }
    return px;
  }();
  return pixels;
}

}  // namespace tq::platform
