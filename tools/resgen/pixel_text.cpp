// Lettering from the glyph table.
#include "pixel_text.h"

namespace tq::resgen {

// Gives each byte a fixed advance of six dots, and textWidth drops the last gap: two characters at
// scale 2 take 24 - 2 = 22 pixels.
int textWidth(std::string_view text, int scale) {
  if (text.empty()) return 0;
  return static_cast<int>(text.size()) * (kDotCols + 1) * scale - scale;
}

void drawText(Image& target, int x, int y, std::string_view text, const GlyphTable& font, int scale,
              Rgb colour) {
  for (char c : text) {
    const auto& glyph = font[static_cast<unsigned char>(c)];
    if (glyph) {
      for (int row = 0; row < kDotRows; ++row)
        for (int col = 0; col < kDotCols; ++col)
          if (glyph->lit(col, row)) target.fillRect(x + col * scale, y + row * scale, scale, scale, colour);
    }
    // Bytes without a glyph advance too, which keeps the drawing in step with textWidth.
    x += (kDotCols + 1) * scale;
  }
}

}  // namespace tq::resgen
