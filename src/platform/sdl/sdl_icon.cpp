/* The program's 16 x 16 window icon.
 *
 * Implements: the caption icon's pixels, compiled in from the table that the
 *   resource generator draws from the same 16 x 16 drawing as the Windows
 *   game's icon 102 and the desktop's icon theme.
 * Limitations: one size only; the desktop scales it where it wants another.
 * Dependencies: the generated window_icon.inc (build folder's icons/).
 */
#include "platform/sdl/sdl_icon.h"

namespace tq::platform {

const std::array<std::uint32_t, kIconSide * kIconSide>& ProgramIconPixels() {
  static constexpr std::array<std::uint32_t, kIconSide * kIconSide> kPixels = {
#include "window_icon.inc"
  };
  return kPixels;
}

}  // namespace tq::platform
