// Lettering with the glyph patterns themselves, for legends and the model name on the case.
#pragma once

#include <string_view>

#include "glyph_font.h"
#include "image.h"

namespace tq::resgen {

// Width in pixels of text drawn at scale: each character is 5 dots and a
// one-dot gap, the last gap left off.
int textWidth(std::string_view text, int scale);
inline int textHeight(int scale) { return kDotRows * scale; }

// Draws each byte of text as its glyph, every lit dot a solid scale x scale
// square, with the top-left corner of the text at (x, y).
void drawText(Image& target, int x, int y, std::string_view text, const GlyphTable& font, int scale,
              Rgb colour);

}  // namespace tq::resgen
