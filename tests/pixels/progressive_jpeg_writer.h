// Writes progressive test JPEGs of any number of scans, with libjpeg.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace tq::test {

// A progressive greyscale JPEG of `scans` scans (1 to 505), from libjpeg with a
// scan script of our own: the whole DC first, then each AC coefficient alone,
// from its top bit of 7 down to bit 0 (eight scans each). Fewer than 505 scans
// leave the later coefficients out or coarse, as a file may.
platform::Bytes WriteProgressiveJpeg(int width, int height, const std::vector<std::uint8_t>& grey,
                                     int scans);

}  // namespace tq::test
