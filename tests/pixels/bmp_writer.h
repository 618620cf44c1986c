// Writes BMP files for the tests, in any of the header forms and depths.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "picture.h"

namespace tq::test {

using platform::Bytes;

constexpr std::uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3, kBiJpeg = 4,
                        kBiPng = 5;

struct BmpForm {
  std::uint32_t headerSize = 40;  // 12, 40, 108 or 124
  int bits = 24;
  std::uint32_t compression = kBiRgb;
  bool topDown = false;
  std::array<std::uint32_t, 3> masks{};  // red, green, blue, for BI_BITFIELDS
  std::vector<std::uint32_t> palette{};  // for 8 bits and fewer
  std::uint32_t clrUsed = 0;
  std::size_t gap = 0;  // bytes of 0xEE between the palette and the pixels
};

// The whole file around already encoded pixel data.
Bytes WriteBmp(const BmpForm& form, int width, int height, const Bytes& pixelData);

// Encodes `picture` as uncompressed rows of the form's depth, padded to 32 bits,
// in the form's row order. Indexed depths look colours up in the palette;
// 32-bit BI_RGB pixels carry 0xAB in their spare byte.
Bytes PackRows(const BmpForm& form, const Picture& picture);

// Field offsets in the file, for tests that spoil one.
constexpr std::size_t kOffBitsAt = 10, kWidthAt = 18, kHeightAt = 22, kPlanesAt = 26, kBitsAt = 28,
                      kCompressionAt = 30, kClrUsedAt = 46;

void PutLe16(Bytes& b, std::size_t at, std::uint32_t v);
void PutLe32(Bytes& b, std::size_t at, std::uint32_t v);

}  // namespace tq::test
