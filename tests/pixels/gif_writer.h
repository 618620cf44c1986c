// Writes small GIF files for the tests, with any header values they ask for.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace tq::test {

struct GifForm {
  int screenWidth = 0;
  int screenHeight = 0;
  std::vector<std::uint32_t> globalColours;  // 0, 2, 4, ... 256 entries
  int background = 0;
  int transparent = -1;  // a graphic control extension when 0 or more
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<std::uint32_t> localColours;
  bool interlaced = false;
  int minCodeSize = 0;   // 0: from the colour tables, at least 2
  int claimedWidth = 0;  // written in the descriptor instead, when not 0
  int claimedHeight = 0;
  std::vector<std::uint8_t> indices;  // width * height, rows top to bottom
};

// The file, its image data coded with literal codes only (no compression),
// rows in interlaced order when the form asks for it.
platform::Bytes WriteGif(const GifForm& form);

}  // namespace tq::test
