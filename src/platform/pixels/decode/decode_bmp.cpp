// Our loader of Windows bitmap files: the common header forms, depths and RLE.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/kit/little_endian.h"
#include "platform/pixels/decode/picture_decoders.h"

namespace tq::platform {
namespace {

constexpr std::uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3;
constexpr std::size_t kFileHeaderSize = 14;


// One colour channel of a 16- or 32-bit pixel, scaled to 8 bits.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint32_t max = 0;  // 0: the channel is absent and reads as 0

  explicit Channel(std::uint32_t m) : mask(m) {
    if (m != 0) {
      shift = std::countr_zero(m);
      max = m >> shift;
    }
  }
  std::uint32_t operator()(std::uint32_t v) const {
    if (max == 0) return 0;
    const std::uint64_t x = (v & mask) >> shift;  // never above max, even for odd masks
    return static_cast<std::uint32_t>((x * 255 + max / 2) / max);
  }
};

// Everything the pixel data needs, as read from the headers.
struct Layout {
  int width = 0;
  int height = 0;
  bool topDown = false;
  int bits = 0;
  std::uint32_t compression = kBiRgb;
  std::uint32_t masks[3] = {0, 0, 0};  // red, green, blue
  std::vector<std::uint32_t> palette;  // 0x00RRGGBB
  std::size_t pixelsAt = 0;
};

std::optional<Layout> ReadLayout(const Bytes& b) {
  const std::uint8_t* p = b.data();
  if (b.size() < kFileHeaderSize + 4 || p[0] != 'B' || p[1] != 'M') return std::nullopt;
  const std::uint32_t offBits = Le32(p + 10);
  const std::uint32_t headerSize = Le32(p + 14);
  if (headerSize != 12 && headerSize != 40 && headerSize != 108 && headerSize != 124) {
    return std::nullopt;
  }
  if (b.size() < kFileHeaderSize + headerSize) return std::nullopt;
  const std::uint8_t* h = p + kFileHeaderSize;

  Layout l;
  long long width = 0, height = 0;
  std::uint32_t planes = 0, clrUsed = 0;
  std::size_t entrySize = 4;
  if (headerSize == 12) {
    width = Le16(h + 4);
    height = Le16(h + 6);
    planes = Le16(h + 8);
    l.bits = static_cast<int>(Le16(h + 10));
    entrySize = 3;
    if (l.bits != 1 && l.bits != 4 && l.bits != 8 && l.bits != 24) return std::nullopt;
  } else {
    width = static_cast<std::int32_t>(Le32(h + 4));
    height = static_cast<std::int32_t>(Le32(h + 8));
    planes = Le16(h + 12);
    l.bits = static_cast<int>(Le16(h + 14));
    l.compression = Le32(h + 16);
    clrUsed = Le32(h + 32);
  }
  if (planes != 1 || width <= 0 || height == 0) return std::nullopt;
  l.topDown = height < 0;
  height = height < 0 ? -height : height;
  if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPicturePixels) {
    return std::nullopt;
  }
  l.width = static_cast<int>(width);
  l.height = static_cast<int>(height);

  const int bits = l.bits;
  switch (l.compression) {
    case kBiRgb:
      if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        return std::nullopt;
      }
      break;
    case kBiRle8:
    case kBiRle4:
      // Run-length data is always stored bottom-up.
      if (bits != (l.compression == kBiRle8 ? 8 : 4) || l.topDown) return std::nullopt;
      break;
    case kBiBitfields:
      if (bits != 16 && bits != 32) return std::nullopt;
      break;
    default:  // JPEG, PNG and the rarer forms
      return std::nullopt;
  }

  // The masks sit right after a 40-byte header, and inside the larger ones at
  // the same place, so they are always at the same file offset.
  std::size_t headersEnd = kFileHeaderSize + headerSize;
  if (l.compression == kBiBitfields) {
    if (headerSize == 40) headersEnd += 12;
    if (b.size() < headersEnd) return std::nullopt;
    for (int i = 0; i < 3; ++i) l.masks[i] = Le32(p + kFileHeaderSize + 40 + 4 * i);
  } else if (bits == 16) {
    l.masks[0] = 0x7C00, l.masks[1] = 0x03E0, l.masks[2] = 0x001F;
  } else if (bits == 32) {
    l.masks[0] = 0xFF0000, l.masks[1] = 0x00FF00, l.masks[2] = 0x0000FF;
  }
  if (offBits < headersEnd || offBits > b.size()) return std::nullopt;
  l.pixelsAt = offBits;

  if (bits <= 8) {
    // The palette never runs into the pixel data, whatever its count says.
    std::size_t count = 1u << bits;
    if (clrUsed != 0) count = std::min<std::size_t>(count, clrUsed);
    count = std::min(count, (offBits - headersEnd) / entrySize);
    l.palette.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint8_t* e = p + headersEnd + i * entrySize;
      l.palette[i] = (e[2] << 16) | (e[1] << 8) | e[0];
    }
  }
  return l;
}

// Indices beyond the palette show black rather than reading past it.
std::uint32_t PaletteColour(const Layout& l, std::uint32_t index) {
  return index < l.palette.size() ? l.palette[index] : 0;
}

std::uint64_t RowStride(const Layout& l) {
  return (static_cast<std::uint64_t>(l.width) * l.bits + 31) / 32 * 4;
}

// The last row may go without its padding; anything shorter is damaged.
std::uint64_t UncompressedSize(const Layout& l) {
  const std::uint64_t rowBytes = (static_cast<std::uint64_t>(l.width) * l.bits + 7) / 8;
  return RowStride(l) * (l.height - 1) + rowBytes;
}

// The caller has checked that UncompressedSize(l) bytes are there.
void DecodeUncompressed(const Bytes& b, const Layout& l, PixelSurface& s) {
  const std::uint64_t stride = RowStride(l);
  const Channel red(l.masks[0]), green(l.masks[1]), blue(l.masks[2]);
  const std::uint32_t indexMask = l.bits <= 8 ? (1u << l.bits) - 1 : 0;
  // For 8 bits, a full table of 256 (black beyond the palette), so that every
  // index reads without a test.
  std::array<std::uint32_t, 256> colours{};
  if (l.bits == 8) std::copy(l.palette.begin(), l.palette.end(), colours.begin());
  for (int r = 0; r < l.height; ++r) {
    CountDecodedRows(1);
    const std::uint8_t* src = b.data() + l.pixelsAt + r * stride;
    std::uint32_t* dst = s.row(l.topDown ? r : l.height - 1 - r);
    // One loop per depth: the glyphs and the device picture are 8-bit and
    // decoding them is much of the game's start-up.
    switch (l.bits) {
      case 8:
        for (int x = 0; x < l.width; ++x) dst[x] = colours[src[x]];
        break;
      case 1:
      case 4:
        for (int x = 0; x < l.width; ++x) {
          const std::size_t bit = static_cast<std::size_t>(x) * l.bits;
          const int shift = 8 - l.bits - static_cast<int>(bit & 7);
          dst[x] = PaletteColour(l, (src[bit >> 3] >> shift) & indexMask);
        }
        break;
      case 24:
        for (int x = 0; x < l.width; ++x) {
          dst[x] = (src[3 * x + 2] << 16) | (src[3 * x + 1] << 8) | src[3 * x];
        }
        break;
      default:
        for (int x = 0; x < l.width; ++x) {
          const std::uint32_t v = l.bits == 16 ? Le16(src + 2 * x) : Le32(src + 4 * x);
          dst[x] = (red(v) << 16) | (green(v) << 8) | blue(v);
        }
        break;
    }
  }
}

// RLE8 and RLE4. Pixels the stream skips stay black; pixels it puts outside the
// picture are dropped. Running out of data before the end-of-bitmap mark is damage.
bool DecodeRle(const Bytes& b, const Layout& l, PixelSurface& s) {
  const std::uint8_t* p = b.data() + l.pixelsAt;
  const std::size_t n = b.size() - l.pixelsAt;
  const bool four = l.compression == kBiRle4;
  int x = 0, y = 0;  // y counts rows from the bottom; both stop at the picture's edge
  auto put = [&](std::uint32_t index) {  // callers stop at the right edge
    if (y < l.height) s.set(x, l.height - 1 - y, PaletteColour(l, index));
    ++x;
  };

  std::size_t i = 0;
  while (i + 2 <= n) {
    const std::uint32_t count = p[i], value = p[i + 1];
    i += 2;
    if (count > 0) {  // a run of one index, or for RLE4 two alternating ones
      for (std::uint32_t k = 0; k < count && x < l.width; ++k) {
        put(four ? ((k & 1) ? value & 0x0F : value >> 4) : value);
      }
    } else if (value == 0) {  // end of line
      x = 0;
      CountDecodedRows(1);
      y = std::min(y + 1, l.height);
    } else if (value == 1) {  // end of bitmap
      return true;
    } else if (value == 2) {  // delta: right and up
      if (i + 2 > n) return false;
      x = std::min(x + p[i], l.width);
      y = std::min(y + p[i + 1], l.height);
      i += 2;
    } else {  // an absolute run of `value` indices, padded to a 16-bit boundary
      const std::size_t bytes = four ? (value + 1) / 2 : value;
      const std::size_t padded = (bytes + 1) & ~std::size_t{1};
      if (i + padded > n) return false;
      for (std::uint32_t k = 0; k < value && x < l.width; ++k) {
        const std::uint8_t byte = p[i + (four ? k / 2 : k)];
        put(four ? ((k & 1) ? byte & 0x0F : byte >> 4) : byte);
      }
      i += padded;
    }
  }
  return false;
}

}  // namespace

std::unique_ptr<PixelSurface> DecodeBmp(const Bytes& bytes, PictureBudget& budget,
                                        PictureRefusal* why) {
  if (why != nullptr) *why = PictureRefusal::Damaged;
  const std::optional<Layout> layout = ReadLayout(bytes);
  if (!layout) return nullptr;
  const bool rle = layout->compression == kBiRle8 || layout->compression == kBiRle4;
  // Before anything is allocated: uncompressed data must be all there, and
  // run-length data must be long enough to describe the picture beyond the
  // free canvas (the rest of an RLE picture may be skipped, and stays black).
  const std::uint64_t data = bytes.size() - layout->pixelsAt;
  if (!rle && data < UncompressedSize(*layout)) return nullptr;
  const long long pixels = static_cast<long long>(layout->width) * layout->height;
  if (rle && pixels > kFreeCanvasPixels + kRlePixelsPerByte * static_cast<long long>(data)) {
    return nullptr;
  }
  // The work of a pass over it, which run-length data may waste: damage is
  // found only where it is.
  DecodingWork work = DecodingWork::Take(budget, static_cast<std::uint64_t>(pixels));
  if (!work) return NoRoom(why);
  // Uncompressed rows cover every pixel; run-length data may skip some.
  std::unique_ptr<PixelSurface> surface = NewPicture(
      layout->width, layout->height, budget, rle ? PictureStart::Black : PictureStart::ToBeWritten);
  if (!surface) {
    work.giveBack();
    return NoRoom(why);
  }
  if (!rle) {
    DecodeUncompressed(bytes, *layout, *surface);
  } else if (!DecodeRle(bytes, *layout, *surface)) {
    return nullptr;
  }
  work.giveBack();
  return surface;
}

std::unique_ptr<Surface> DecodeBmpKeepingIndices(Bytes&& bytes, PictureBudget& budget, PictureRefusal* why) {
  if (why != nullptr) *why = PictureRefusal::Damaged;
  const std::optional<Layout> layout = ReadLayout(bytes);
  if (!layout) return nullptr;
  if (layout->compression != kBiRgb || layout->bits != 8) return DecodeBmp(bytes, budget, why);
  if (bytes.size() - layout->pixelsAt < UncompressedSize(*layout)) return nullptr;
  DecodingWork work =
      DecodingWork::Take(budget, static_cast<std::uint64_t>(layout->width) * static_cast<std::uint64_t>(layout->height));
  if (!work) return NoRoom(why);
  // The rows stay where the file has them; bottom-up ones are walked back.
  const auto stride = static_cast<std::ptrdiff_t>(RowStride(*layout));
  const std::size_t first =
      layout->pixelsAt + (layout->topDown ? 0 : static_cast<std::size_t>((layout->height - 1) * stride));
  std::unique_ptr<IndexedSurface> surface = NewIndexedPicture(layout->width, layout->height, std::move(bytes), first,
                                                              layout->topDown ? stride : -stride, budget);
  if (!surface) {
    work.giveBack();
    return NoRoom(why);
  }
  CountDecodedRows(static_cast<std::uint64_t>(layout->height));
  // Indices beyond the palette show black, as DecodeBmp draws them.
  std::copy(layout->palette.begin(), layout->palette.end(), surface->colours().begin());
  work.giveBack();
  return surface;
}

std::unique_ptr<Surface> DecodeBmpKeepingIndices(const Bytes& bytes, PictureBudget& budget, PictureRefusal* why) {
  return DecodeBmpKeepingIndices(Bytes(bytes), budget, why);
}

}  // namespace tq::platform
