// JPEG pictures through the TurboJPEG API: colour, greyscale and CMYK.
#include <turbojpeg.h>

#include <bit>
#include <climits>
#include <cstring>

#include "platform/pixels/decode/codec_libraries.h"
#include "platform/pixels/decode/jpeg_scans.h"
#include "platform/pixels/decode/picture_decoders.h"

namespace tq::platform {
namespace {

struct TjCloser {
  const JpegLibrary* jpeg;
  void operator()(void* handle) const { jpeg->destroy(handle); }
};
using TjPtr = std::unique_ptr<void, TjCloser>;

// Decoded straight into the surface: on little-endian machines a 0x00RRGGBB
// word is laid out B, G, R, X in memory.
constexpr int kSurfaceFormat = std::endian::native == std::endian::little ? TJPF_BGRX : TJPF_XRGB;

// TurboJPEG fails on libjpeg's warnings too (a truncated or corrupt stream,
// which libjpeg would pad out with grey), so those count as damage; stopping
// at the first one spares decoding the rest.
constexpr int kFlags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS | TJFLAG_ACCURATEDCT;

// TurboJPEG gives CMYK as stored by Adobe's writers, inverted: 255 is no ink.
std::uint32_t CmykToRgb(std::uint32_t c, std::uint32_t m, std::uint32_t y, std::uint32_t k) {
  const auto mul = [](std::uint32_t a, std::uint32_t b) { return (a * b + 127) / 255; };
  return (mul(c, k) << 16) | (mul(m, k) << 8) | mul(y, k);
}

}  // namespace

std::unique_ptr<PixelSurface> DecodeJpeg(const Bytes& bytes, PictureBudget& budget,
                                         PictureRefusal* why) {
  if (why != nullptr) *why = PictureRefusal::Damaged;
  if (bytes.empty() || bytes.size() > ULONG_MAX) return nullptr;
  // TurboJPEG's own scan limit (TJFLAG_LIMITSCANS) is 500, each scan a pass
  // over the whole picture; and it finds a missing end only after decoding
  // everything before it. Both are seen from the markers first.
  const JpegScans scans = CountJpegScans(bytes);
  if (!scans.ended || scans.scans == 0 || scans.scans > kMaxJpegScans) return nullptr;
  const JpegLibrary* jpeg = TheJpegLibrary();
  if (jpeg == nullptr) return nullptr;
  TjPtr tj(jpeg->initDecompress(), TjCloser{jpeg});
  if (!tj) return nullptr;
  int w = 0, h = 0, subsampling = 0, colourspace = 0;
  if (jpeg->decompressHeader3(tj.get(), bytes.data(), bytes.size(), &w, &h, &subsampling,
                          &colourspace) != 0) {
    return nullptr;
  }
  if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide ||
      static_cast<long long>(w) * h > kMaxPicturePixels) {
    return nullptr;
  }
  // Huffman-coded data spends at least one bit on every 8 x 8 block of the
  // first component, which TurboJPEG's forms all keep at full resolution (its
  // DC difference); data shorter than that is cut off, and refused before
  // decompression allocates for the whole picture.
  const std::uint64_t blocks = (static_cast<std::uint64_t>(w) + 7) / 8 * ((static_cast<std::uint64_t>(h) + 7) / 8);
  if (static_cast<std::uint64_t>(w) * h > static_cast<std::uint64_t>(kFreeCanvasPixels) &&
      bytes.size() * 8 < blocks) {
    return nullptr;
  }

  // libjpeg converts neither CMYK nor YCCK to RGB, so those come out as CMYK
  // (four bytes a pixel, the same room) and are converted here.
  const bool cmyk = colourspace == TJCS_CMYK || colourspace == TJCS_YCCK;
  // While it decodes, libjpeg may hold every coefficient of the picture (a
  // progressive or multi-scan file): two bytes a pixel for each component at
  // most. That room is taken from the budget for as long as the decoding lasts.
  const int components = colourspace == TJCS_GRAY ? 1 : cmyk ? 4 : 3;
  // The work: a pass over the picture, two for more than one scan (each
  // scan reads every block again, up to kMaxJpegScans of them).
  DecodingWork work =
      DecodingWork::Take(budget, static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) * (scans.scans > 1 ? 2 : 1));
  if (!work) return NoRoom(why);
  const BudgetShare coefficients = BudgetShare::Take(budget, blocks * 64 * 2 * components);
  std::unique_ptr<PixelSurface> surface = coefficients ? NewPicture(w, h, budget) : nullptr;
  if (!surface) {
    work.giveBack();
    return NoRoom(why);
  }
  auto* out = reinterpret_cast<unsigned char*>(surface->pixels().data());
  CountJpegDecodings();
  if (jpeg->decompress2(tj.get(), bytes.data(), bytes.size(), out, w, w * 4, h,
                    cmyk ? TJPF_CMYK : kSurfaceFormat, kFlags) != 0) {
    return nullptr;
  }
  work.giveBack();
  for (std::uint32_t& px : surface->pixels()) {
    if (cmyk) {
      unsigned char b[4];
      std::memcpy(b, &px, 4);
      px = CmykToRgb(b[0], b[1], b[2], b[3]);
    } else {
      px &= 0x00FFFFFF;  // TurboJPEG fills the spare byte with 0xFF
    }
  }
  return surface;
}

}  // namespace tq::platform
