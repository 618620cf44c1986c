// Reads what the LCD shows from the BackBuffer's pixels, cell by cell, by
// matching each 32 x 32 cell against the glyph pictures.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/pixels/pixel_surface.h"

namespace tq::test {

class ScreenReader {
 public:
  // Loads the glyph pictures of codes 32 to 255 from <gameDir>/res/chr.
  explicit ScreenReader(const std::string& gameDir);

  // The code shown in a cell, or 0 when the cell matches no glyph.
  std::uint8_t cell(const platform::PixelSurface& s, int column, int row) const;
  std::string row(const platform::PixelSurface& s, int row) const;
  std::array<std::string, 4> rows(const platform::PixelSurface& s) const;

 private:
  std::unordered_map<std::uint64_t, std::vector<std::pair<std::uint8_t, std::vector<std::uint32_t>>>>
      glyphs_;
};

// A row as readable text: katakana and symbols as {code}.
std::string Printable(const std::string& row);

}  // namespace tq::test
