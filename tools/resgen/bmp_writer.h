// Encodes a picture as an uncompressed 24-bit bottom-up BMP file.
#pragma once

#include "byte_buffer.h"
#include "image.h"

namespace tq::resgen {

Bytes encodeBmp(const Image& image);

}  // namespace tq::resgen
