// The icons, the device picture and the settings file: formats and sizes the platforms expect.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resource_files.h"

namespace tq::test {
namespace {

struct IcoCase {
  const char* name;
  unsigned size;
};

class IcoFile : public ::testing::TestWithParam<IcoCase> {};

// The Windows resource compiler takes the directory entry and the bitmap
// header at their word, so both must agree with each other and the file.
TEST_P(IcoFile, IsOneSixteenColourImageOfTheAskedSize) {
  const auto [name, size] = GetParam();
  const auto bytes = readBytes(iconPath(name));
  ASSERT_TRUE(bytes.has_value()) << name << " missing";
  const auto& b = *bytes;
  ASSERT_GE(b.size(), 6u + 16u + 40u);
  EXPECT_EQ(le16(b, 0), 0u);
  EXPECT_EQ(le16(b, 2), 1u) << "not an icon";
  ASSERT_EQ(le16(b, 4), 1u) << "image count";

  EXPECT_EQ(b[6], size);
  EXPECT_EQ(b[7], size);
  EXPECT_EQ(b[8], 16u) << "palette size";
  EXPECT_EQ(le16(b, 12), 4u) << "bits per pixel in the entry";
  const std::uint32_t length = le32(b, 14), offset = le32(b, 18);
  ASSERT_EQ(std::size_t{offset} + length, b.size());

  EXPECT_EQ(le32(b, offset), 40u);
  EXPECT_EQ(le32(b, offset + 4), size);
  EXPECT_EQ(le32(b, offset + 8), 2 * size) << "height counts colour rows and mask rows";
  EXPECT_EQ(le16(b, offset + 14), 4u);
  EXPECT_EQ(le32(b, offset + 16), 0u) << "compressed";
  const std::uint32_t colourRow = (size * 4 + 31) / 32 * 4, maskRow = (size + 31) / 32 * 4;
  EXPECT_EQ(length, 40 + 16 * 4 + (colourRow + maskRow) * size);
}

INSTANTIATE_TEST_SUITE_P(Both, IcoFile, ::testing::Values(IcoCase{"icon101.ico", 32}, IcoCase{"icon102.ico", 16}));

std::uint32_t crcOf(const std::vector<std::uint8_t>& b, std::size_t from, std::size_t to) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = from; i < to; ++i) {
    crc ^= b[i];
    for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  return ~crc;
}

// Undoes a zlib stream of stored blocks, the only kind the icon writer
// makes; returns false on any fault, checksum included.
bool inflateStored(const std::vector<std::uint8_t>& z, std::vector<std::uint8_t>& out) {
  if (z.size() < 6 || (z[0] & 0x0F) != 8 || (z[0] * 256 + z[1]) % 31 != 0 || (z[1] & 0x20)) return false;
  std::size_t at = 2;
  for (bool last = false; !last;) {
    if (at + 5 > z.size() || (z[at] & 0x06) != 0) return false;
    last = z[at] & 1;
    const std::uint32_t len = le16(z, at + 1), nlen = le16(z, at + 3);
    if ((len ^ 0xFFFF) != nlen || at + 5 + len > z.size()) return false;
    out.insert(out.end(), z.begin() + at + 5, z.begin() + at + 5 + len);
    at += 5 + len;
  }
  if (at + 4 != z.size()) return false;
  std::uint32_t a = 1, s = 0;
  for (std::uint8_t v : out) {
    a = (a + v) % 65521;
    s = (s + a) % 65521;
  }
  return be32(z, at) == (s << 16 | a);
}

TEST(DesktopIcon, IsAValidSquareRgbaPng) {
  const auto bytes = readBytes(iconPath("tq316.png"));
  ASSERT_TRUE(bytes.has_value());
  const auto& b = *bytes;
  const std::vector<std::uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  ASSERT_GE(b.size(), 8u);
  ASSERT_TRUE(std::equal(signature.begin(), signature.end(), b.begin()));

  std::uint32_t width = 0, height = 0;
  std::vector<std::uint8_t> idat;
  bool ended = false;
  for (std::size_t at = 8; at < b.size() && !ended;) {
    ASSERT_LE(at + 12, b.size());
    const std::uint32_t len = be32(b, at);
    ASSERT_LE(at + 12 + len, b.size());
    const std::string type(b.begin() + at + 4, b.begin() + at + 8);
    EXPECT_EQ(be32(b, at + 8 + len), crcOf(b, at + 4, at + 8 + len)) << "CRC of " << type;
    if (type == "IHDR") {
      ASSERT_EQ(len, 13u);
      width = be32(b, at + 8);
      height = be32(b, at + 12);
      EXPECT_EQ(b[at + 16], 8) << "bit depth";
      EXPECT_EQ(b[at + 17], 6) << "colour type RGBA";
      EXPECT_EQ(b[at + 20], 0) << "interlace";
    } else if (type == "IDAT") {
      idat.insert(idat.end(), b.begin() + at + 8, b.begin() + at + 8 + len);
    } else if (type == "IEND") {
      ended = true;
    }
    at += 12 + len;
  }
  EXPECT_TRUE(ended);
  EXPECT_EQ(width, height);
  EXPECT_TRUE(width == 32 || width == 64) << width;

  std::vector<std::uint8_t> raw;
  ASSERT_TRUE(inflateStored(idat, raw));
  ASSERT_EQ(raw.size(), std::size_t{height} * (1 + 4 * width));
  for (std::uint32_t y = 0; y < height; ++y) EXPECT_LE(raw[y * (1 + 4 * width)], 4) << "filter of row " << y;
}

TEST(DeviceSkin, CoversTheLargeWindowsClientArea) {
  const auto skin = readBmp(gamePath("res/chr/TQ-316.g_"));
  ASSERT_TRUE(skin.has_value());
  EXPECT_GE(skin->width, 1274);
  EXPECT_GE(skin->height, 550);
  EXPECT_LE(skin->width, 1290);
  EXPECT_LE(skin->height, 589);
}

TEST(SettingsFile, StartsSmallWithSoundOn) {
  const auto bytes = readBytes(gamePath("TQ316_ini.txt"));
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "0,1");
}

}  // namespace
}  // namespace tq::test
