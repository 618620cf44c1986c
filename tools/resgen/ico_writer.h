// Encodes icon art as a one-image 16-colour (4 bits per pixel) ICO file.
#pragma once

#include <string>

#include "byte_buffer.h"
#include "icon_art.h"

namespace tq::resgen {

// Fails with a message, leaving out empty, when the art needs more than
// 16 palette entries (black is always entry 0, behind see-through pixels).
std::string encodeIco4(const IconArt& art, Bytes& out);

}  // namespace tq::resgen
