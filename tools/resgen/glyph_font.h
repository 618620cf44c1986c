// The 5 x 7 dot patterns of the 256 character codes, read from their text-art sources.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lcd_look.h"

namespace tq::resgen {

struct Glyph {
  // One bit per dot, bit 4 the leftmost column.
  std::array<std::uint8_t, kDotRows> rows{};
  bool lit(int col, int row) const { return (rows[row] >> (kDotCols - 1 - col)) & 1; }
  friend bool operator==(const Glyph&, const Glyph&) = default;
};

using GlyphTable = std::array<std::optional<Glyph>, 256>;

// Text art: a line "@<code> <any note>" opens a glyph and the next seven
// lines draw it, five characters each, '#' for a lit dot and '.' for an
// unlit one. Lines starting with '#' before a glyph's rows, and empty lines
// between glyphs, are comments.
//
// Adds the glyphs of text to table. Returns an error message naming source
// and line, or an empty string.
std::string parseGlyphText(std::string_view text, std::string_view source, GlyphTable& table);

// Reads and parses each file in turn; same result convention.
std::string loadGlyphFiles(const std::vector<std::string>& paths, GlyphTable& table);

// The screen is read back by matching pictures, so every code must be
// present, code 32 must be blank, and no two codes may share a pattern.
std::string checkGlyphTable(const GlyphTable& table);

}  // namespace tq::resgen
