// BMP encoding: file header, 40-byte info header, then rows from the bottom up in blue-green-red order.
#include "bmp_writer.h"

namespace tq::resgen {

Bytes encodeBmp(const Image& image) {
  constexpr std::uint32_t kHeadersSize = 14 + 40;
  const int w = image.width(), h = image.height();
  const std::uint32_t rowSize = (static_cast<std::uint32_t>(w) * 3 + 3) / 4 * 4;
  const std::uint32_t pixelBytes = rowSize * static_cast<std::uint32_t>(h);

  Bytes out;
  out.reserve(kHeadersSize + pixelBytes);
  putText(out, "BM");
  putU32le(out, kHeadersSize + pixelBytes);
  putU32le(out, 0);  // reserved
  putU32le(out, kHeadersSize);

  putU32le(out, 40);
  putU32le(out, static_cast<std::uint32_t>(w));
  putU32le(out, static_cast<std::uint32_t>(h));  // positive height: bottom row first
  putU16le(out, 1);                               // planes
  putU16le(out, 24);
  putU32le(out, 0);  // no compression
  putU32le(out, pixelBytes);
  putU32le(out, 2835);  // 72 dpi, in pixels per metre
  putU32le(out, 2835);
  putU32le(out, 0);
  putU32le(out, 0);

  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const Rgb p = image.at(x, y);
      putU8(out, p.b);
      putU8(out, p.g);
      putU8(out, p.r);
    }
    for (std::uint32_t pad = static_cast<std::uint32_t>(w) * 3; pad < rowSize; ++pad) putU8(out, 0);
  }
  return out;
}

}  // namespace tq::resgen
