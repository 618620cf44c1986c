// Generator of the web page's app icons from the 32 x 32 program icon drawing:
// icon-192.png and icon-512.png (the drawing enlarged 6 and 16 times, see-through
// where it is), and icon-maskable.png, 512 x 512 on an opaque background with the
// drawing's visible part inside the middle circle that every mask keeps (80 % of the side).
// Usage: resgen_web_icons <output folder> <32 x 32 art>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "icon_raster.h"
#include "png_writer.h"

namespace {

using namespace tq::resgen;

constexpr int kMaskableSide = 512;
constexpr double kSafeDiameter = 0.8 * kMaskableSide;
// The page's background (web/index.html), so the installed icon matches the page.
constexpr Rgb kBackground{0x15, 0x17, 0x1a};

struct Box {
  int x0, y0, x1, y1;  // the visible pixels lie in [x0, x1) x [y0, y1)
};

Box VisibleBox(const IconArt& art) {
  Box b{art.width, art.height, 0, 0};
  for (int y = 0; y < art.height; ++y) {
    for (int x = 0; x < art.width; ++x) {
      if (IconArgb(art, x, y) == 0) continue;
      b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x + 1), std::max(b.y1, y + 1)};
    }
  }
  return b;
}

// The visible part of the drawing, enlarged by the largest whole factor whose
// corners stay inside the safe circle, centred on the background.
std::vector<std::uint8_t> MaskableRgba(const IconArt& art) {
  const Box b = VisibleBox(art);
  const int w = b.x1 - b.x0, h = b.y1 - b.y0;
  const int factor = static_cast<int>(kSafeDiameter / std::sqrt(double(w) * w + double(h) * h));
  const int left = (kMaskableSide - factor * w) / 2, top = (kMaskableSide - factor * h) / 2;
  std::vector<std::uint8_t> rgba;
  rgba.reserve(std::size_t{4} * kMaskableSide * kMaskableSide);
  for (int y = 0; y < kMaskableSide; ++y) {
    for (int x = 0; x < kMaskableSide; ++x) {
      const int ax = b.x0 + (x - left) / factor, ay = b.y0 + (y - top) / factor;
      const bool inside = x >= left && y >= top && ax < b.x1 && ay < b.y1;
      const std::uint32_t c = inside ? IconArgb(art, ax, ay) : 0;
      const Rgb p = c ? Rgb{std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c)} : kBackground;
      rgba.insert(rgba.end(), {p.r, p.g, p.b, 0xFF});
    }
  }
  return rgba;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <output folder> <32 x 32 art>\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  IconArt art;
  const std::string error = LoadIconArt(argv[2], 32, art);
  if (!error.empty() || VisibleBox(art).x1 == 0) {
    std::fprintf(stderr, "%s\n", error.empty() ? "the drawing has no visible pixel" : error.c_str());
    return 1;
  }
  const bool ok = writeFile(dir + "/icon-192.png", encodePngRgba(192, 192, ScaledRgba(art, 6))) &&
                  writeFile(dir + "/icon-512.png", encodePngRgba(512, 512, ScaledRgba(art, 16))) &&
                  writeFile(dir + "/icon-maskable.png", encodePngRgba(kMaskableSide, kMaskableSide, MaskableRgba(art)));
  return ok ? 0 : 1;
}
