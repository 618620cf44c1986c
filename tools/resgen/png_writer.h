// Encodes an RGBA picture as a compressed PNG.
#pragma once

#include <cstdint>
#include <vector>

#include "byte_buffer.h"

namespace tq::resgen {

// rgba holds width * height pixels, top row first, four bytes each.
Bytes encodePngRgba(int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace tq::resgen
