// Loading the device picture, the empty panel and the glyph set at start-up.
#pragma once

#include <string>
#include <vector>

#include "image/image_object.h"
#include "lcd/lcd_screen.h"

namespace tq {

// "res\chr\c000.g_" with the code's three digits.
std::string GlyphPath(int code);

void loadGlyphSet(std::vector<ImageObject>& images);

// The device, the panel, the cleared display, the blank row, then the glyphs.
void loadScreenImages(std::vector<ImageObject>& images, LcdScreen& screen);

// The picture files loadScreenImages reads, in the order it reads them.
std::vector<std::string> ScreenImagePaths();

}  // namespace tq
