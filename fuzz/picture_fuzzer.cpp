// libFuzzer entry point: the kind detection and the three picture decoders on every input
// (and the bitmaps kept as their indices).
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "image/picture_kind.h"
#include "platform/pixels/decode/jpeg_scans.h"
#include "platform/pixels/decode/picture_decoders.h"
#include "platform/pixels/picture_header.h"
#include "require.h"

namespace tq {
namespace {

using fuzz::Require;

// What a decoder hands back must be within the limits and hold only 0x00RRGGBB.
// Each decoder keys on the same signature as the detection (libjpeg insists on
// the start-of-image marker, giflib on "GIF"), so bytes a decoder accepts are
// also recognised as its kind: the image object picks the decoder by that kind.
// Beyond the free canvas the pixels must come from the file: at most 128 a
// byte of BMP runs, 64 a bit of JPEG data, and 4096 a code of at least two
// bits of GIF data.
// The size read from the headers alone (what the Win32 backend asks the budget
// for before the system decodes) is the size decoded; only a GIF may have none,
// for a later frame, which the decoder never reads, beyond the limits.
void Check(const std::unique_ptr<platform::PixelSurface>& s, PictureKind detected,
           PictureKind decoder, std::size_t size, const platform::Bytes& bytes,
           const platform::PictureBudget& budget) {
  if (!s) return;
  Require(detected == decoder);
  const std::optional<platform::Size> declared = platform::DeclaredPictureSize(decoder, bytes);
  Require(declared || decoder == PictureKind::Gif);
  Require(!declared || (declared->w == s->width() && declared->h == s->height()));
  const long long w = s->width(), h = s->height();
  Require(w > 0 && h > 0 && w <= platform::kMaxPictureSide && h <= platform::kMaxPictureSide &&
          w * h <= platform::kMaxPicturePixels &&
          s->pixels().size() == static_cast<std::size_t>(w * h));
  const long long perByte = decoder == PictureKind::Bmp ? 128 : decoder == PictureKind::Jpeg ? 512 : 16384;
  Require(w * h <= platform::kFreeCanvasPixels + perByte * static_cast<long long>(size));
  Require(budget.used() == static_cast<std::uint64_t>(w * h) * 4);
  for (std::uint32_t px : s->pixels()) Require(px <= 0xFFFFFF);
}

}  // namespace
}  // namespace tq

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using tq::PictureKind;
  using tq::fuzz::Require;
  const tq::platform::Bytes bytes(data, data + size);
  const PictureKind kind = tq::DetectPictureKind(bytes);
  // A budget of each input's own, as the game's process has: the work that
  // damaged inputs waste would otherwise add up over millions of them.
  tq::platform::PictureBudget budget(tq::platform::ProcessPictureBudget().total());
  tq::Check(tq::platform::DecodeBmp(bytes, budget), kind, PictureKind::Bmp, size, bytes, budget);
  tq::Check(tq::platform::DecodeGif(bytes, budget), kind, PictureKind::Gif, size, bytes, budget);
  auto jpeg = tq::platform::DecodeJpeg(bytes, budget);
  tq::Check(jpeg, kind, PictureKind::Jpeg, size, bytes, budget);
  // A decoded JPEG has its end mark and no more scans than the bound.
  if (jpeg) {
    const tq::platform::JpegScans scans = tq::platform::CountJpegScans(bytes);
    Require(scans.ended && scans.scans >= 1 && scans.scans <= tq::platform::kMaxJpegScans);
  }
  jpeg.reset();
  // A bitmap kept as its indices takes the same share and shows the same
  // pixels as the plain decoding.
  {
    auto plain = tq::platform::DecodeBmp(bytes, budget);
    const std::uint64_t share = budget.used();
    auto kept = tq::platform::DecodeBmpKeepingIndices(bytes, budget);
    Require((plain == nullptr) == (kept == nullptr));
    if (plain) {
      Require(budget.used() == 2 * share);
      tq::platform::PixelSurface shown(plain->width(), plain->height());
      if (const auto* indexed = dynamic_cast<const tq::platform::IndexedSurface*>(kept.get())) {
        Require(tq::platform::CopyPixels(*indexed, {0, 0, shown.width(), shown.height()}, shown, 0, 0));
      } else {
        shown = dynamic_cast<const tq::platform::PixelSurface&>(*kept);
      }
      Require(shown.width() == plain->width() && shown.height() == plain->height());
      Require(std::equal(shown.pixels().begin(), shown.pixels().end(), plain->pixels().begin()));
    }
  }
  // Every picture has gone again, and with it its share of the budget; the
  // work of a picture that decoded came back at once.
  Require(budget.used() == 0);
  return 0;
}
