/* The LCD's characters as text.
 *
 * Implements: the 20 x 4 codes the screen has written, kept from its events
 *   (clear, scroll, put), and each row as UTF-8 for the page: codes 32 to 126
 *   as ASCII, 161 to 223 as the half-width katakana U+FF61 to U+FF9F (the
 *   character set's own order), 232 to 235 as the suits drawn at those codes
 *   (spade, heart, diamond, club; filled pictures, so the filled characters
 *   U+2660, U+2665, U+2666, U+2663), and anything else as '?'.
 * Limitations: it knows only what the screen's events tell; a cell that nothing
 *   has written since the last clear is a blank.
 * Dependencies: none, so it is tested natively and under node.
 */
#include "platform/web/lcd_text.h"

namespace tq::platform {

namespace {

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {  // every character here lies in the first plane
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

char32_t LcdText::CharOfCode(std::uint8_t code) {
  if (code >= 32 && code <= 126) return code;
  if (code >= 161 && code <= 223) return 0xFF61 + (code - 161);
  switch (code) {
    case 232: return 0x2660;  // spade
    case 233: return 0x2665;  // heart
    case 234: return 0x2666;  // diamond
    case 235: return 0x2663;  // club
    default: return '?';
  }
}

LcdText::Cells LcdText::Blank() {
  Cells cells;
  for (auto& r : cells) r.fill(' ');
  return cells;
}

void LcdText::scroll() {
  for (int r = 0; r + 1 < kRows; ++r) cells_[r] = cells_[r + 1];
  cells_[kRows - 1].fill(' ');
}

void LcdText::put(int column, int row, std::uint8_t code) {
  if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return;
  cells_[row][column] = code;
}

std::string LcdText::row(int row) const {
  std::string text;
  for (std::uint8_t code : cells_[row]) AppendUtf8(text, CharOfCode(code));
  return text;
}

std::array<std::string, LcdText::kRows> LcdText::rows() const {
  std::array<std::string, kRows> all;
  for (int r = 0; r < kRows; ++r) all[r] = row(r);
  return all;
}

}  // namespace tq::platform
