// Paints glyph cells and the empty panel in the LCD look.
#pragma once

#include "glyph_font.h"
#include "image.h"

namespace tq::resgen {

// One 32 x 32 cell showing glyph, with its top-left corner at (x, y).
void paintCell(Image& target, int x, int y, const Glyph& glyph);

// The empty panel picture: kPanelWidth x kPanelHeight, blank cells at every
// screen position, so that a glyph drawn on it sits seamlessly.
Image paintBlankPanel();

}  // namespace tq::resgen
