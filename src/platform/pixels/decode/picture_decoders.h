// Decoders of BMP, GIF and JPEG files into memory pixel surfaces.
#pragma once

#include <memory>

#include "platform/pixels/pixel_surface.h"

namespace tq::platform {

// Pictures larger than this on a side, or in all, are refused as damaged.
constexpr int kMaxPictureSide = 16384;
constexpr long long kMaxPicturePixels = 64LL * 1024 * 1024;

// Each returns a surface of the picture's own size, or null when the bytes are
// damaged, truncated, of an unsupported form or absurdly large. None of them
// allocates more than the refused limits allow, whatever the bytes say.
std::unique_ptr<PixelSurface> DecodeBmp(const Bytes& bytes);
std::unique_ptr<PixelSurface> DecodeGif(const Bytes& bytes);   // the first image
std::unique_ptr<PixelSurface> DecodeJpeg(const Bytes& bytes);

}  // namespace tq::platform
