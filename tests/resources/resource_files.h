// Where the generated resources live in the build tree, and small readers for them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tq::test {

std::string gamePath(const std::string& relative);  // under the game's working directory
std::string iconPath(const std::string& name);
std::string glyphPath(int code);                     // res/chr/cNNN.g_

std::optional<std::vector<std::uint8_t>> readBytes(const std::string& path);

std::uint32_t le16(const std::vector<std::uint8_t>& b, std::size_t at);
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at);
std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t at);

// A decoded BMP, top row first, pixels as 0xRRGGBB.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  friend bool operator==(const Picture&, const Picture&) = default;
};

// Reads the uncompressed 8-bit (palette) and 24-bit BMPs that the generators write; nullopt for
// anything else, so a wrong header fails the test that reads it.
std::optional<Picture> readBmp(const std::string& path);

}  // namespace tq::test
