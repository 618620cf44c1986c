// GIF and JPEG files of a memory picture, for timing the loads of every format.
#pragma once

#include <optional>

#include "platform/pixels/pixel_surface.h"

namespace tq::bench {

// Indexed, 8 bits per pixel; nothing when the picture has more than 256 colours.
std::optional<platform::Bytes> EncodeGif(const platform::PixelSurface& picture);

// Full-resolution colour (4:4:4), quality 90; nothing when compression fails.
std::optional<platform::Bytes> EncodeJpeg(const platform::PixelSurface& picture);

}  // namespace tq::bench
