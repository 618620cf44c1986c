// Reads what the LCD shows from the BackBuffer's pixels, cell by cell.
#include "support/screen_reader.h"

#include <fstream>
#include <stdexcept>

#include "lcd/lcd_geometry.h"
#include "platform/pixels/decode/picture_decoders.h"

namespace tq::test {

namespace {

// Turns LCD pixels back into character codes. The constructor files the glyph picture of each code
// under a hash of its pixels; reading a cell cuts out a block of the same size, looks up its hash
// and then compares the pixels in full. Rows are built from such cells. The match is exact, so a
// single differing pixel makes a cell read as 0.
constexpr int kCell = lcd::kCell;

std::vector<std::uint32_t> Block(const platform::PixelSurface& s, int x, int y) {
  // Pixels beyond the right or bottom edge keep this value, so the block always has full size.
  std::vector<std::uint32_t> px(kCell * kCell, 0xFFFFFFFFu);
  for (int j = 0; j < kCell; ++j) {
    for (int i = 0; i < kCell; ++i) {
      if (x + i < s.width() && y + j < s.height()) px[j * kCell + i] = s.at(x + i, y + j);
    }
  }
  return px;
}

// The product wraps modulo 2^64. The hash only selects a bucket, so collisions are harmless.
std::uint64_t Hash(const std::vector<std::uint32_t>& px) {
  std::uint64_t h = 1469598103934665603ull;
  for (std::uint32_t v : px) h = (h ^ v) * 1099511628211ull;
  return h;
}

}  // namespace

ScreenReader::ScreenReader(const std::string& gameDir) {
  for (int code = 32; code <= 255; ++code) {
    char name[32];
    std::snprintf(name, sizeof name, "/res/chr/c%03d.g_", code);
    std::ifstream in(gameDir + name, std::ios::binary);
    platform::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto picture = platform::DecodeBmp(bytes);
    if (!picture || picture->width() != kCell || picture->height() != kCell) {
      throw std::runtime_error(std::string("no 32x32 glyph picture ") + name);
    }
    std::vector<std::uint32_t> px = Block(*picture, 0, 0);
    // The hash is taken before px is moved from, as C++17 evaluates the object of a call before
    // its arguments.
    glyphs_[Hash(px)].push_back({static_cast<std::uint8_t>(code), std::move(px)});
  }
}

std::uint8_t ScreenReader::cell(const platform::PixelSurface& s, int column, int row) const {
  std::vector<std::uint32_t> px = Block(s, lcd::CellX(column), lcd::CellY(row));
  auto it = glyphs_.find(Hash(px));
  if (it == glyphs_.end()) return 0;
  for (const auto& [code, glyph] : it->second) {
    // Buckets fill in ascending code order, so of two identical pictures the lower code is
    // returned.
    if (glyph == px) return code;
  }
  return 0;
}

std::string ScreenReader::row(const platform::PixelSurface& s, int r) const {
  std::string text;
  for (int c = 0; c < lcd::kColumns; ++c) text.push_back(static_cast<char>(cell(s, c, r)));
  return text;
}

std::array<std::string, 4> ScreenReader::rows(const platform::PixelSurface& s) const {
  return {row(s, 0), row(s, 1), row(s, 2), row(s, 3)};
}

std::string Printable(const std::string& row) {
  std::string out;
  // Unsigned, so that codes above 127 stay positive where char is signed: 177 becomes {177}, and
  // an unmatched cell's 0 becomes {0}.
  for (unsigned char c : row) {
    if (c >= 32 && c < 127) {
      out.push_back(static_cast<char>(c));
    } else {
      out += "{" + std::to_string(c) + "}";
    }
  }
  return out;
}

}  // namespace tq::test
