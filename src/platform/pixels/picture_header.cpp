// Reading the declared size of BMP, GIF and JPEG files from their headers.
#include "platform/pixels/picture_header.h"

#include <cstdlib>

#include "platform/kit/little_endian.h"
#include "platform/pixels/decode/jpeg_scans.h"
#include "platform/pixels/decode/picture_decoders.h"

namespace tq::platform {
namespace {

std::optional<Size> Within(long long w, long long h) {
  if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide || w * h > kMaxPicturePixels) {
    return std::nullopt;
  }
  return Size{static_cast<int>(w), static_cast<int>(h)};
}

std::optional<Size> BmpSize(const Bytes& b) {
  if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
  const std::uint32_t header = Le32(b.data() + 14);
  if (header == 12) return Within(Le16(b.data() + 18), Le16(b.data() + 20));
  if (header < 40 || b.size() < 26) return std::nullopt;
  const auto height = static_cast<std::int32_t>(Le32(b.data() + 22));
  return Within(static_cast<std::int32_t>(Le32(b.data() + 18)), std::llabs(height));
}

// Skips a run of GIF data sub-blocks from `at`; false when they are cut off.
bool SkipSubBlocks(const Bytes& b, std::size_t& at) {
  while (at < b.size()) {
    const std::size_t n = b[at];
    at += 1 + n;
    if (n == 0) return at <= b.size();
  }
  return false;
}

// The logical screen, after every frame's descriptor up to the trailer has
// been seen to be within the limits too. Data cut off after the first frame's
// descriptor ends the walk there, as decoders that show the first frame do not
// look further.
std::optional<Size> GifSize(const Bytes& b) {
  if (b.size() < 13 || b[0] != 'G' || b[1] != 'I' || b[2] != 'F') return std::nullopt;
  const std::optional<Size> screen = Within(Le16(b.data() + 6), Le16(b.data() + 8));
  if (!screen) return std::nullopt;
  std::size_t at = 13;
  if (b[10] & 0x80) at += 3u << ((b[10] & 7) + 1);
  bool anyFrame = false;
  while (at < b.size()) {
    const std::uint8_t kind = b[at++];
    if (kind == 0x3B) break;  // the trailer
    if (kind == 0x21) {  // an extension: its label, then data sub-blocks
      if (++at > b.size() || !SkipSubBlocks(b, at)) break;
    } else if (kind == 0x2C) {
      if (at + 9 > b.size()) break;
      const long long w = Le16(b.data() + at + 4), h = Le16(b.data() + at + 6);
      // The first frame is decoded and must have pixels; a later empty one
      // is no harm, a later huge one is refused.
      if (!anyFrame && !Within(w, h)) return std::nullopt;
      if (w > kMaxPictureSide || h > kMaxPictureSide || w * h > kMaxPicturePixels) return std::nullopt;
      anyFrame = true;
      const std::uint8_t flags = b[at + 8];
      at += 9;
      if (flags & 0x80) at += 3u << ((flags & 7) + 1);
      ++at;  // the LZW code size
      if (at > b.size() || !SkipSubBlocks(b, at)) break;
    } else {
      break;  // garbage: nothing beyond it is decoded
    }
  }
  return anyFrame ? screen : std::nullopt;
}

std::optional<Size> JpegSize(const Bytes& b) {
  const JpegScans scans = CountJpegScans(b);
  if (!scans.ended || scans.scans == 0 || scans.scans > kMaxJpegScans) return std::nullopt;
  // The first frame header (SOF0 to SOF15 but for DHT, JPG and DAC) before
  // the first scan.
  std::size_t at = 2;
  while (at + 4 <= b.size() && b[at] == 0xFF) {
    const std::uint8_t code = b[at + 1];
    if (code == 0xFF) {  // a fill byte before the marker
      ++at;
      continue;
    }
    if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) {  // a marker without a length
      at += 2;
      continue;
    }
    const std::size_t length = (std::size_t{b[at + 2]} << 8) | b[at + 3];
    if (code == 0xDA || length < 2) return std::nullopt;
    if (code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC) {
      if (length < 8 || at + 9 > b.size()) return std::nullopt;
      const int h = (b[at + 5] << 8) | b[at + 6], w = (b[at + 7] << 8) | b[at + 8];
      return Within(w, h);
    }
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<Size> DeclaredPictureSize(Graphics::PictureKind kind, const Bytes& bytes) {
  switch (kind) {
    case Graphics::PictureKind::Bmp: return BmpSize(bytes);
    case Graphics::PictureKind::Gif: return GifSize(bytes);
    case Graphics::PictureKind::Jpeg: return JpegSize(bytes);
    default: return std::nullopt;
  }
}

}  // namespace tq::platform
