// Paths into the build tree and the BMP reader of the resource tests.
#include "resource_files.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace tq::test {

std::string gamePath(const std::string& relative) { return std::string(TQ_GAME_DIR) + "/" + relative; }

std::string iconPath(const std::string& name) { return std::string(TQ_ICON_DIR) + "/" + name; }

// The code is padded to three digits: 7 gives c007.g_.
std::string glyphPath(int code) {
  char name[32];
  std::snprintf(name, sizeof name, "res/chr/c%03d.g_", code);
  return gamePath(name);
}

std::optional<std::vector<std::uint8_t>> readBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // Only a file that cannot be opened gives nullopt; an empty one gives an empty vector.
  if (!file) return std::nullopt;
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {});
}

// at() checks the index, so reading past the end throws std::out_of_range. le32 and be32 get the
// same check.
std::uint32_t le16(const std::vector<std::uint8_t>& b, std::size_t at) { return b.at(at) | b.at(at + 1) << 8; }

std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return le16(b, at) | le16(b, at + 2) << 16;
}

std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t at) {
  // The first byte is widened to unsigned before its shift, since a value of 128 or more shifted
  // by 24 would not fit in a signed int.
  return std::uint32_t{b.at(at)} << 24 | b.at(at + 1) << 16 | b.at(at + 2) << 8 | b.at(at + 3);
}

std::optional<Picture> readBmp(const std::string& path) {
  const auto bytes = readBytes(path);
  // 54 bytes are the 14-byte file header and the 40-byte info header, so every header field read
  // below exists.
  if (!bytes || bytes->size() < 54 || (*bytes)[0] != 'B' || (*bytes)[1] != 'M') return std::nullopt;
  const auto& b = *bytes;
  const std::uint32_t offset = le32(b, 10);
  const auto width = static_cast<std::int32_t>(le32(b, 18));
  const auto height = static_cast<std::int32_t>(le32(b, 22));
  const std::uint32_t bits = le16(b, 28);
  if (le32(b, 14) != 40 || le16(b, 26) != 1 || (bits != 24 && bits != 8) || le32(b, 30) != 0) return std::nullopt;
  // A negative height would mean rows stored from the top, which the loop below does not handle.
  // The size recorded in the header must equal the real one.
  if (width <= 0 || height <= 0 || le32(b, 2) != b.size()) return std::nullopt;
  // An 8-bit file's palette follows the headers: its colours used, four bytes each.
  const std::uint32_t colours = bits == 8 ? le32(b, 46) : 0;
  // The pixels must start right after the palette: with 256 colours that is 54 + 1024 = 1078.
  if (bits == 8 && (colours == 0 || colours > 256 || offset != 54 + 4 * colours)) return std::nullopt;
  // Rows are padded to a multiple of four bytes. Five pixels take 15 bytes at 24 bits and are
  // stored in 16; at 8 bits they take 5 and are stored in 8.
  const std::size_t rowSize = (static_cast<std::size_t>(width) * bits / 8 + 3) / 4 * 4;
  // The loop indexes b without bounds checks and relies on this test for its pixel reads.
  if (offset + rowSize * height > b.size()) return std::nullopt;

  // Both pixels and palette entries store blue, green, red; a palette entry's fourth byte is
  // ignored.
  auto colourAt = [&](std::size_t p) { return std::uint32_t{b[p + 2]} << 16 | b[p + 1] << 8 | b[p]; };
  Picture pic{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
  for (int y = 0; y < height; ++y) {
    const std::size_t row = offset + rowSize * (height - 1 - y);  // bottom row first in the file
    for (int x = 0; x < width; ++x) {
      std::uint32_t& px = pic.pixels[static_cast<std::size_t>(y) * width + x];
      if (bits == 24) {
        px = colourAt(row + 3 * static_cast<std::size_t>(x));
      } else {
        const std::uint8_t i = b[row + x];
        // An index beyond the palette would read pixel data as a colour, so the whole file is
        // refused.
        if (i >= colours) return std::nullopt;
        px = colourAt(54 + 4 * std::size_t{i});
      }
    }
  }
  return pic;
}

}  // namespace tq::test
