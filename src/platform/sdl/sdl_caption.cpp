/* What the SDL window's caption shows.
 *
 * Implements: the conversion of the program's single-byte text (ASCII and the
 *   half-width katakana of JIS X 0201) into the UTF-8 that SDL wants; the
 *   caption icon's pixels, compiled in from the table that the resource
 *   generator draws from the same 16 x 16 drawing as the Windows game's icon
 *   102 and the desktop's icon theme.
 * Limitations: control characters and the codes the program has no use for are
 *   shown as '?'. One icon size only; the desktop scales it where it wants another.
 * Dependencies: the generated window_icon.inc (build folder's icons/).
 */
#include "platform/sdl/sdl_caption.h"

namespace tq::platform {

std::string WindowTitleUtf8(const char* title) {
  std::string out;
  if (title == nullptr) return out;
  for (const char* p = title; *p != '\0'; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else if (c >= 0xA1 && c <= 0xDF) {
      // U+FF61..U+FF9F: three bytes, EF BD xx or EF BE xx.
      const unsigned cp = 0xFF61 + (c - 0xA1);
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += '?';
    }
  }
  return out;
}

const std::array<std::uint32_t, kIconSide * kIconSide>& ProgramIconPixels() {
  static constexpr std::array<std::uint32_t, kIconSide * kIconSide> kPixels = {
#include "window_icon.inc"
  };
  return kPixels;
}

}  // namespace tq::platform
