// Encodes a picture as an uncompressed bottom-up BMP file: 8 bits a pixel with a
// palette when it has at most 256 colours (every generated picture does), else 24.
#pragma once

#include "byte_buffer.h"
#include "image.h"

namespace tq::resgen {

Bytes encodeBmp(const Image& image);

}  // namespace tq::resgen
