// BMP files for the tests: headers, palette, masks and packed rows.
#include "bmp_writer.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace tq::test {

// Stores the low byte first and drops anything above 16 bits. Both bytes must already exist in the
// buffer, as the index is not checked.
void PutLe16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = v & 0xFF;
  b[at + 1] = (v >> 8) & 0xFF;
}

void PutLe32(Bytes& b, std::size_t at, std::uint32_t v) {
  PutLe16(b, at, v & 0xFFFF);
  PutLe16(b, at + 2, v >> 16);
}

// Builds the file front to back, and fills in the pixel offset and the file size once the buffer
// has grown to those points.
Bytes WriteBmp(const BmpForm& form, int width, int height, const Bytes& pixelData) {
  // The 12-byte header has 16-bit sizes, no compression field and three-byte palette entries, so
  // it needs its own branch.
  const bool core = form.headerSize == 12;
  const bool trailingMasks = form.headerSize == 40 && form.compression == kBiBitfields;
  // Everything starts as zero, so fields not set below stay zero. With a 40-byte header and
  // bitfields the buffer is 14 + 40 + 12 = 66 bytes.
  Bytes b(14 + form.headerSize + (trailingMasks ? 12 : 0), 0);
  b[0] = 'B';
  b[1] = 'M';
  PutLe32(b, 14, form.headerSize);
  if (core) {
    PutLe16(b, 18, width);
    PutLe16(b, 20, height);
    PutLe16(b, 22, 1);
    PutLe16(b, 24, form.bits);
  } else {
    PutLe32(b, kWidthAt, width);
    // A negative height marks rows stored from the top; -3 is written as 0xFFFFFFFD.
    PutLe32(b, kHeightAt, form.topDown ? -height : height);
    PutLe16(b, kPlanesAt, 1);
    PutLe16(b, kBitsAt, form.bits);
    PutLe32(b, kCompressionAt, form.compression);
    PutLe32(b, 34, pixelData.size());
    PutLe32(b, kClrUsedAt, form.clrUsed);
    // V4 and V5 headers hold the masks themselves; a 40-byte header is followed
    // by them. Either way they start at the same offset.
    if (form.headerSize > 40 || trailingMasks) {
      for (int i = 0; i < 3; ++i) PutLe32(b, 54 + 4 * i, form.masks[i]);
    }
  }
  // Entries are stored blue, green, red, with a fourth zero byte except after the 12-byte header.
  for (std::uint32_t c : form.palette) {
    b.push_back(c & 0xFF);
    b.push_back((c >> 8) & 0xFF);
    b.push_back((c >> 16) & 0xFF);
    if (!core) b.push_back(0);
  }
  b.insert(b.end(), form.gap, 0xEE);
  // This must come after the palette and gap and before the pixels, when the size equals the pixel
  // offset: 54 for a plain 24-bit file.
  PutLe32(b, kOffBitsAt, b.size());
  b.insert(b.end(), pixelData.begin(), pixelData.end());
  PutLe32(b, 2, b.size());
  return b;
}

namespace {

// Scales 0 to 255 onto the mask's range, rounding to nearest, and assumes the mask's bits are
// adjacent. With mask 0x07E0, 0x80 becomes (128 * 63 + 127) / 255 = 32, shifted left by 5. A zero
// mask returns early because shifting by 32 is undefined.
std::uint32_t PackChannel(std::uint32_t value8, std::uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const std::uint32_t max = mask >> shift;
  return ((value8 * max + 127) / 255) << shift;
}

// Yields the first match, so repeated colours, such as black used as filler, map to their lowest
// index.
std::uint32_t PaletteIndex(const BmpForm& form, std::uint32_t colour) {
  const auto it = std::find(form.palette.begin(), form.palette.end(), colour);
  if (it == form.palette.end()) throw std::invalid_argument("colour not in the palette");
  return static_cast<std::uint32_t>(it - form.palette.begin());
}

}  // namespace

Bytes PackRows(const BmpForm& form, const Picture& picture) {
  // Rounds a row up to whole 32-bit units: 5 pixels at 24 bits are 120 bits, giving 151 / 32 * 4 =
  // 16 bytes.
  const std::size_t stride = (static_cast<std::size_t>(picture.width) * form.bits + 31) / 32 * 4;
  Bytes data(stride * picture.height, 0);
  std::array<std::uint32_t, 3> masks = form.masks;
  // 16-bit pixels without masks are 5-5-5 by definition of the format, whatever the form holds.
  if (form.compression == kBiRgb && form.bits == 16) masks = {0x7C00, 0x03E0, 0x001F};
  for (int y = 0; y < picture.height; ++y) {
    // Without topDown the picture's last row comes first in the file: of three rows, y = 0 is
    // stored at stride * 2.
    const std::size_t rowAt = stride * (form.topDown ? y : picture.height - 1 - y);
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t c = picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
      const std::uint32_t r = c >> 16, g = (c >> 8) & 0xFF, bl = c & 0xFF;
      std::uint8_t* px = &data[rowAt + static_cast<std::size_t>(x) * form.bits / 8];
      switch (form.bits) {
        case 1:
        case 4:
        case 8: {
          // The leftmost pixel takes the highest bits: at 4 bits x = 0 shifts by 4 and x = 1 by 0.
          // The OR relies on the data starting as zeros.
          const int shift = 8 - form.bits - (x * form.bits) % 8;
          *px |= PaletteIndex(form, c) << shift;
          break;
        }
        case 24:
          px[0] = bl, px[1] = g, px[2] = r;
          break;
        case 16:
        case 32: {
          std::uint32_t v = 0;
          if (form.bits == 32 && form.compression == kBiRgb) {
            v = 0xAB000000 | c;
          } else {
            v = PackChannel(r, masks[0]) | PackChannel(g, masks[1]) | PackChannel(bl, masks[2]);
          }
          for (int i = 0; i < form.bits / 8; ++i) px[i] = (v >> (8 * i)) & 0xFF;
          break;
        }
        default:
          throw std::invalid_argument("unsupported depth");
      }
    }
  }
  return data;
}

}  // namespace tq::test
