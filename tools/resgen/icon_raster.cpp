// The icon drawings as pixels.
#include "icon_raster.h"

#include <fstream>
#include <sstream>

namespace tq::resgen {

// Reads a drawing in one go, accepts it only at the exact size asked for, and then serves its
// pixels. ScaledRgba gets each output pixel through IconArgb, which does no bounds check and so
// needs coordinates inside the drawing.
std::string LoadIconArt(const std::string& path, int size, IconArt& art) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  // An empty file does not fail here; its empty text reaches parseIconArt, which reports "no
  // pixels".
  if (!file) return "cannot read " + path;
  std::string error = parseIconArt(text.str(), art);
  if (error.empty() && (art.width != size || art.height != size))
    error = "must be " + std::to_string(size) + " x " + std::to_string(size) + " pixels";
  return error.empty() ? error : path + ": " + error;
}

std::uint32_t IconArgb(const IconArt& art, int x, int y) {
  const int p = art.pixels[static_cast<std::size_t>(y) * art.width + x];
  if (p < 0) return 0;
  const Rgb c = art.colours[p];
  return 0xFF000000u | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
}

std::vector<std::uint8_t> ScaledRgba(const IconArt& art, int factor) {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < factor * art.height; ++y) {
    for (int x = 0; x < factor * art.width; ++x) {
      // Whole division repeats source pixels: with factor 3, x from 6 to 8 all read column 2.
      const std::uint32_t c = IconArgb(art, x / factor, y / factor);
      rgba.insert(rgba.end(), {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                               static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 24)});
    }
  }
  return rgba;
}

}  // namespace tq::resgen
