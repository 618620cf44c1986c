// Small pictures drawn as text, one character per pixel, for the program icons.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lcd_look.h"

namespace tq::resgen {

struct IconArt {
  int width = 0, height = 0;
  std::vector<Rgb> colours;
  std::vector<int> pixels;  // index into colours, or -1 where the icon is see-through
};

// Text, '#' starting a comment line:
//   colour <char> <r> <g> <b>   names a colour
//   clear <char>                names the see-through pixel
//   pixels                      the rows follow, every row as wide as the first
// Fills art; returns an error message naming the line, or an empty string.
std::string parseIconArt(std::string_view text, IconArt& art);

}  // namespace tq::resgen
