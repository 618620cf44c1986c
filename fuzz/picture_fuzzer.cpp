// libFuzzer entry point: every input goes through all three picture decoders.
#include <cstddef>
#include <cstdint>

#include "platform/pixels/decode/picture_decoders.h"

namespace {

// What a decoder hands back must be within the limits and hold only 0x00RRGGBB.
void Check(const std::unique_ptr<tq::platform::PixelSurface>& s) {
  if (!s) return;
  const long long w = s->width(), h = s->height();
  if (w <= 0 || h <= 0 || w > tq::platform::kMaxPictureSide || h > tq::platform::kMaxPictureSide ||
      w * h > tq::platform::kMaxPicturePixels ||
      s->pixels().size() != static_cast<std::size_t>(w * h)) {
    __builtin_trap();
  }
  for (std::uint32_t px : s->pixels()) {
    if (px > 0xFFFFFF) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const tq::platform::Bytes bytes(data, data + size);
  Check(tq::platform::DecodeBmp(bytes));
  Check(tq::platform::DecodeGif(bytes));
  Check(tq::platform::DecodeJpeg(bytes));
  return 0;
}
