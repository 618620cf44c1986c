// Writes a pixel drawing as a scalable SVG picture, every pixel a square.
#pragma once

#include "byte_buffer.h"
#include "icon_art.h"

namespace tq::resgen {

// The drawing as an SVG document whose user units are its pixels: each run of
// one colour along a row becomes one rectangle, see-through pixels none, and
// edges stay sharp at any size.
Bytes encodeSvg(const IconArt& art);

}  // namespace tq::resgen
