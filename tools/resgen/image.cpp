// Paint operations of the in-memory picture.
#include "image.h"

#include <algorithm>
#include <cstdint>

namespace tq::resgen {

Image::Image(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {}

void Image::set(int x, int y, Rgb colour) {
  if (inside(x, y)) pixels_[index(x, y)] = colour;
}

void Image::blend(int x, int y, Rgb colour, int coverage) {
  if (inside(x, y)) pixels_[index(x, y)] = mix(pixels_[index(x, y)], colour, coverage);
}

void Image::fillRect(int x, int y, int w, int h, Rgb colour) {
  const int x0 = std::max(x, 0), x1 = std::min(x + w, width_);
  const int y0 = std::max(y, 0), y1 = std::min(y + h, height_);
  for (int yy = y0; yy < y1; ++yy)
    for (int xx = x0; xx < x1; ++xx) pixels_[index(xx, yy)] = colour;
}

namespace {

// How much of the pixel (px, py) lies inside a quarter circle of radius r
// centred on (cx, cy), found on a 4 x 4 grid of sample points; integer
// arithmetic keeps the result the same on every machine.
int cornerCoverage(int px, int py, int cx, int cy, int r) {
  int hits = 0;
  for (int sy = 0; sy < 4; ++sy) {
    for (int sx = 0; sx < 4; ++sx) {
      // Sample points at (px + (2 sx + 1) / 8, ...), scaled by 8.
      const long dx = 8L * px + 2 * sx + 1 - 8L * cx;
      const long dy = 8L * py + 2 * sy + 1 - 8L * cy;
      if (dx * dx + dy * dy <= 64L * r * r) ++hits;
    }
  }
  return hits * 255 / 16;
}

}  // namespace

void Image::fillRoundRect(int x, int y, int w, int h, int radius, Rgb colour) {
  radius = std::clamp(radius, 0, std::min(w, h) / 2);
  for (int yy = y; yy < y + h; ++yy) {
    for (int xx = x; xx < x + w; ++xx) {
      // Corner circles are centred radius pixels in from each corner.
      const bool left = xx < x + radius, right = xx >= x + w - radius;
      const bool top = yy < y + radius, bottom = yy >= y + h - radius;
      if ((left || right) && (top || bottom)) {
        const int cx = left ? x + radius : x + w - radius;
        const int cy = top ? y + radius : y + h - radius;
        blend(xx, yy, colour, cornerCoverage(xx, yy, cx, cy, radius));
      } else {
        set(xx, yy, colour);
      }
    }
  }
}

void Image::paste(const Image& src, int x, int y) {
  for (int yy = 0; yy < src.height(); ++yy)
    for (int xx = 0; xx < src.width(); ++xx) set(x + xx, y + yy, src.at(xx, yy));
}

Rgb mix(Rgb a, Rgb b, int weight) {
  weight = std::clamp(weight, 0, 255);
  auto channel = [weight](int p, int q) {
    return static_cast<std::uint8_t>((p * (255 - weight) + q * weight + 127) / 255);
  };
  return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

}  // namespace tq::resgen
