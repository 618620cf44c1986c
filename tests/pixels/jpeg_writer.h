// Compresses test pictures with TurboJPEG, in colour, greyscale or CMYK.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace tq::test {

enum class JpegColours { Rgb420, Rgb444, Grey, Cmyk };

// `samples` holds width * height pixels of 3 (RGB), 1 (grey) or 4 (CMYK, as
// Adobe stores it: 255 is no ink) bytes each, rows top to bottom.
platform::Bytes WriteJpeg(JpegColours colours, int width, int height,
                          const std::vector<std::uint8_t>& samples);

// Rewrites the frame header's height and width.
void SetJpegSize(platform::Bytes& jpeg, int width, int height);

}  // namespace tq::test
