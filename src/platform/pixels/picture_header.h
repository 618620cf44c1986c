// The size a picture file declares in its headers, read without decoding it:
// for decoders that have no budget of their own (the system's, under Win32),
// which are asked to decode only what the budget has room for.
#pragma once

#include <optional>

#include "platform/platform.h"

namespace tq::platform {

// The size of the surface the picture decodes to: a BMP's header, a GIF's
// logical screen, a JPEG's frame header. Nothing when the headers are cut off
// or damaged, when that size or the declared size of any GIF frame is beyond
// the decoders' limits (kMaxPictureSide, kMaxPicturePixels), or when a JPEG
// has more scans than kMaxJpegScans or no end mark.
std::optional<Size> DeclaredPictureSize(Graphics::PictureKind kind, const Bytes& bytes);

}  // namespace tq::platform
