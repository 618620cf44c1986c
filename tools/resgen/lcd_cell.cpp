// Dot-matrix cell and panel painting.
#include "lcd_cell.h"

namespace tq::resgen {

void paintCell(Image& target, int x, int y, const Glyph& glyph) {
  target.fillRect(x, y, kCellSize, kCellSize, kPanelColour);
  // Shadows first, so that a neighbouring dot covers the shadow cast on it.
  for (int row = 0; row < kDotRows; ++row) {
    for (int col = 0; col < kDotCols; ++col) {
      const int dx = x + kDotLeft + col * kDotPitchX;
      const int dy = y + kDotTop + row * kDotPitchY;
      if (glyph.lit(col, row)) {
        target.fillRect(dx + 1, dy + 1, kDotWidth, kDotHeight, kDotShadow);
      } else {
        target.fillRect(dx, dy, kDotWidth, kDotHeight, kDotUnlit);
      }
    }
  }
  for (int row = 0; row < kDotRows; ++row) {
    for (int col = 0; col < kDotCols; ++col) {
      if (!glyph.lit(col, row)) continue;
      const int dx = x + kDotLeft + col * kDotPitchX;
      const int dy = y + kDotTop + row * kDotPitchY;
      target.fillRect(dx, dy, kDotWidth, kDotHeight, kDotLit);
    }
  }
}

Image paintBlankPanel() {
  Image panel(kPanelWidth, kPanelHeight, kPanelColour);
  // The bezel overhangs the glass a little and shades its top and left
  // edges; the shade stays inside the margin, clear of every cell.
  constexpr int shade = 4;
  static_assert(shade <= kPanelMargin);
  for (int i = 0; i < shade; ++i) {
    const Rgb c = mix(kDotLit, kPanelColour, 255 * (i + 1) / (shade + 1));
    panel.fillRect(i, i, kPanelWidth - i, 1, c);
    panel.fillRect(i, i, 1, kPanelHeight - i, c);
  }
  for (int row = 0; row < kScreenRows; ++row)
    for (int col = 0; col < kScreenCols; ++col)
      paintCell(panel, kPanelMargin + col * kCellSize, kPanelMargin + row * kCellSize, Glyph{});
  return panel;
}

}  // namespace tq::resgen
