// The look of the imitated LCD: panel colours and dot geometry shared by every generator.
#pragma once

#include <cstdint>

#include "lcd/lcd_geometry.h"

namespace tq::resgen {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Grey-green of the panel. Every glyph cell is filled with it, so a glyph
// drawn over the empty panel leaves no visible edge.
inline constexpr Rgb kPanelColour{170, 181, 150};
// A lit dot: the liquid crystal turns dark, a little blue against the green.
inline constexpr Rgb kDotLit{40, 48, 50};
// The edge of a lit dot, one pixel right and below, where its shadow falls
// on the reflector behind the glass.
inline constexpr Rgb kDotShadow{146, 156, 128};
// An unlit dot stays faintly visible, as on a real panel; the empty panel
// shows the same faint dots in every cell.
inline constexpr Rgb kDotUnlit{162, 173, 142};

// One character cell of the screen.
inline constexpr int kCellSize = lcd::kCell;
inline constexpr int kDotCols = 5;
inline constexpr int kDotRows = 7;
inline constexpr int kDotPitchX = 4;
inline constexpr int kDotPitchY = 4;
inline constexpr int kDotWidth = 3;
inline constexpr int kDotHeight = 3;
// Top-left corner of dot (0, 0) inside its cell; the dot block is centred
// with the shadow pixel counted in.
inline constexpr int kDotLeft = (kCellSize - (kDotPitchX * (kDotCols - 1) + kDotWidth + 1)) / 2;
inline constexpr int kDotTop = (kCellSize - (kDotPitchY * (kDotRows - 1) + kDotHeight + 1)) / 2;

// The 20 x 4 screen in window client pixels, where the game draws it.
inline constexpr int kScreenCols = lcd::kColumns;
inline constexpr int kScreenRows = lcd::kRows;
inline constexpr int kCellOriginX = lcd::kOriginX;
inline constexpr int kCellOriginY = lcd::kOriginY;

// The empty panel picture is drawn at (kPanelX, kPanelY) and reaches past
// the character area by the same margin on every side.
inline constexpr int kPanelX = lcd::kPanelX;
inline constexpr int kPanelY = lcd::kPanelY;
inline constexpr int kPanelMargin = kCellOriginX - kPanelX;
inline constexpr int kPanelWidth = kScreenCols * kCellSize + 2 * kPanelMargin;
inline constexpr int kPanelHeight = kScreenRows * kCellSize + 2 * kPanelMargin;

static_assert(kCellOriginY - kPanelY == kPanelMargin, "the panel margin is the same above and to the left");
static_assert(kDotLeft >= 0 && kDotTop >= 0, "the dot block fits in its cell");
static_assert(kDotWidth < kDotPitchX && kDotHeight < kDotPitchY, "dots keep a visible gap");

}  // namespace tq::resgen
