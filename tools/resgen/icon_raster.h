// The icon drawings as pixels: reading a drawing file and enlarging it by a whole factor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "icon_art.h"

namespace tq::resgen {

// Reads and parses the drawing at path, which must be size x size pixels;
// returns an error message naming the file, or an empty string.
std::string LoadIconArt(const std::string& path, int size, IconArt& art);

// 0xAARRGGBB of one pixel of the drawing; see-through is 0.
std::uint32_t IconArgb(const IconArt& art, int x, int y);

// The drawing enlarged by a whole factor, every pixel a square of pixels, as RGBA.
std::vector<std::uint8_t> ScaledRgba(const IconArt& art, int factor);

}  // namespace tq::resgen
