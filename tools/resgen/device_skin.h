// Paints the picture of the TQ-316: case, display window with the empty panel, lettering and keys.
#pragma once

#include <string>
#include <vector>

#include "glyph_font.h"
#include "image.h"
#include "keyboard_layout.h"

namespace tq::resgen {

// Large enough that the large window (client area about 1274 x 550) shows
// the whole device; the small one shows the display and the case around it.
inline constexpr int kSkinWidth = 1280;
inline constexpr int kSkinHeight = 560;

// The picture; error is set instead when a key names an unknown style.
struct SkinResult {
  Image image;
  std::string error;
};

SkinResult paintDeviceSkin(const GlyphTable& font, const std::vector<KeyCap>& keys);

}  // namespace tq::resgen
