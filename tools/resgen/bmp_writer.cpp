// BMP encoding: file header, 40-byte info header, the palette if any, then rows
// from the bottom up (palette indices, or blue-green-red).
#include "bmp_writer.h"

#include <map>
#include <optional>
#include <vector>

namespace tq::resgen {
namespace {

std::uint32_t pack(Rgb c) { return std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b; }

// The picture's colours in order of first appearance, or nothing past 256.
std::optional<std::vector<Rgb>> palette(const Image& image) {
  std::map<std::uint32_t, int> seen;
  std::vector<Rgb> colours;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const Rgb c = image.at(x, y);
      if (seen.emplace(pack(c), static_cast<int>(colours.size())).second) {
        if (colours.size() == 256) return std::nullopt;
        colours.push_back(c);
      }
    }
  }
  return colours;
}

}  // namespace

Bytes encodeBmp(const Image& image) {
  const int w = image.width(), h = image.height();
  const std::optional<std::vector<Rgb>> colours = palette(image);
  const std::uint32_t bytesPerPixel = colours ? 1 : 3;
  const std::uint32_t paletteSize = colours ? static_cast<std::uint32_t>(colours->size()) * 4 : 0;
  const std::uint32_t headersSize = 14 + 40 + paletteSize;
  const std::uint32_t rowSize = (static_cast<std::uint32_t>(w) * bytesPerPixel + 3) / 4 * 4;
  const std::uint32_t pixelBytes = rowSize * static_cast<std::uint32_t>(h);

  Bytes out;
  out.reserve(headersSize + pixelBytes);
  putText(out, "BM");
  putU32le(out, headersSize + pixelBytes);
  putU32le(out, 0);  // reserved
  putU32le(out, headersSize);

  putU32le(out, 40);
  putU32le(out, static_cast<std::uint32_t>(w));
  putU32le(out, static_cast<std::uint32_t>(h));  // positive height: bottom row first
  putU16le(out, 1);                               // planes
  putU16le(out, static_cast<std::uint16_t>(bytesPerPixel * 8));
  putU32le(out, 0);  // no compression
  putU32le(out, pixelBytes);
  putU32le(out, 2835);  // 72 dpi, in pixels per metre
  putU32le(out, 2835);
  putU32le(out, colours ? static_cast<std::uint32_t>(colours->size()) : 0);  // colours used
  putU32le(out, 0);

  std::map<std::uint32_t, std::uint8_t> index;
  if (colours) {
    for (const Rgb& c : *colours) {
      index.emplace(pack(c), static_cast<std::uint8_t>(index.size()));
      putU8(out, c.b);
      putU8(out, c.g);
      putU8(out, c.r);
      putU8(out, 0);
    }
  }
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const Rgb p = image.at(x, y);
      if (colours) {
        putU8(out, index.at(pack(p)));
      } else {
        putU8(out, p.b);
        putU8(out, p.g);
        putU8(out, p.r);
      }
    }
    for (std::uint32_t pad = static_cast<std::uint32_t>(w) * bytesPerPixel; pad < rowSize; ++pad) putU8(out, 0);
  }
  return out;
}

}  // namespace tq::resgen
