// The keys on the device picture, read from a small layout text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tq::resgen {

struct KeyCap {
  int x = 0, y = 0, width = 0, height = 0;
  std::string style;   // colour scheme name, looked up by the painter
  std::string legend;  // bytes of the glyph table
};

// Layout text, one statement a line, '#' starts a comment line:
//   block <x> <y> <key width> <key height> <pitch x> <pitch y>
//     starts a block of keys with its top-left corner at (x, y);
//   row <indent> <style> <legend>...
//     the next row of the current block, its first key indent pixels in.
// A legend "TEXT*n" makes a key n pitches wide; "\ddd" in a legend is the
// character with decimal code ddd; "_" (or "_*n") leaves a gap; "@name"
// switches the style for the rest of the row.
//
// Appends the keys to keys. Returns an error message naming the line, or
// an empty string.
std::string parseKeyboardLayout(std::string_view text, std::vector<KeyCap>& keys);

}  // namespace tq::resgen
