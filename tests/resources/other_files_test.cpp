// The icons (desktop and web page), the device picture and the settings file: formats and sizes the platforms expect.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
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
  // The file must hold the 6-byte directory header, one 16-byte entry and the 40-byte bitmap
  // header before the fields below are read.
  ASSERT_GE(b.size(), 6u + 16u + 40u);
  EXPECT_EQ(le16(b, 0), 0u);
  EXPECT_EQ(le16(b, 2), 1u) << "not an icon";
  ASSERT_EQ(le16(b, 4), 1u) << "image count";

  EXPECT_EQ(b[6], size);
  EXPECT_EQ(b[7], size);
  EXPECT_EQ(b[8], 16u) << "palette size";
  EXPECT_EQ(le16(b, 12), 4u) << "bits per pixel in the entry";
  const std::uint32_t length = le32(b, 14), offset = le32(b, 18);
  // The sum is widened to size_t so that it cannot wrap at 32 bits. With one image, its data must
  // end exactly where the file ends.
  ASSERT_EQ(std::size_t{offset} + length, b.size());

  EXPECT_EQ(le32(b, offset), 40u);
  EXPECT_EQ(le32(b, offset + 4), size);
  EXPECT_EQ(le32(b, offset + 8), 2 * size) << "height counts colour rows and mask rows";
  EXPECT_EQ(le16(b, offset + 14), 4u);
  EXPECT_EQ(le32(b, offset + 16), 0u) << "compressed";
  // Both kinds of row are padded to whole 32-bit words. At size 32 a colour row takes 16 bytes and
  // a mask row 4, so the length is 40 + 64 + 20 * 32 = 744. At size 16 they take 8 and 4, which
  // gives 296.
  const std::uint32_t colourRow = (size * 4 + 31) / 32 * 4, maskRow = (size + 31) / 32 * 4;
  EXPECT_EQ(length, 40 + 16 * 4 + (colourRow + maskRow) * size);
}

INSTANTIATE_TEST_SUITE_P(Both, IcoFile, ::testing::Values(IcoCase{"icon101.ico", 32}, IcoCase{"icon102.ico", 16}));

// A PNG of 8-bit RGBA, as the generator writes them: chunks with their CRCs,
// the zlib stream inflated and the rows' filters undone. Pixels as 0xAARRGGBB.
struct Rgba {
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t at(std::uint32_t x, std::uint32_t y) const { return pixels[y * width + x]; }
};

// Walks the chunks to collect the header fields and the IDAT bytes, inflates these, then undoes
// the filters row by row. On failure it returns nullopt and leaves the reason in why, which the
// tests print; on success why is left as it was.
std::optional<Rgba> ReadRgbaPng(const std::string& path, std::string& why) {
  const auto bytes = readBytes(path);
  if (!bytes) return why = "missing", std::nullopt;
  const auto& b = *bytes;
  const std::vector<std::uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (b.size() < 8 || !std::equal(signature.begin(), signature.end(), b.begin())) return why = "signature", std::nullopt;
  Rgba png;
  std::vector<std::uint8_t> idat;
  bool ended = false;
  for (std::size_t at = 8; at < b.size() && !ended;) {
    // A chunk has 12 bytes besides its data: length, type and CRC, four each. Checking them first
    // makes the length readable, and the next check covers the data it announces.
    if (at + 12 > b.size()) return why = "cut chunk", std::nullopt;
    const std::uint32_t len = be32(b, at);
    if (at + 12 + len > b.size()) return why = "cut chunk", std::nullopt;
    const std::string type(b.begin() + at + 4, b.begin() + at + 8);
    // The CRC covers the type and the data but not the length field, hence the start at at + 4 and
    // the count len + 4.
    if (be32(b, at + 8 + len) != crc32(0, b.data() + at + 4, len + 4)) return why = "CRC of " + type, std::nullopt;
    if (type == "IHDR") {
      png.width = be32(b, at + 8);
      png.height = be32(b, at + 12);
      // These bytes are the bit depth, the colour type (6 is RGBA) and the interlace method. The
      // row decoding below relies on four bytes per pixel and on rows that are not interlaced.
      if (len != 13 || b[at + 16] != 8 || b[at + 17] != 6 || b[at + 20] != 0) return why = "not 8-bit RGBA", std::nullopt;
    } else if (type == "IDAT") {
      // A PNG may split its image data over several IDAT chunks. They form one zlib stream, so
      // they are joined before inflating.
      idat.insert(idat.end(), b.begin() + at + 8, b.begin() + at + 8 + len);
    } else if (type == "IEND") {
      ended = true;
    }
    at += 12 + len;
  }
  if (!ended) return why = "no IEND", std::nullopt;
  const std::size_t row = std::size_t{png.width} * 4;
  // Each row of the inflated data starts with one filter byte, which makes it row + 1 bytes long.
  std::vector<std::uint8_t> raw(png.height * (row + 1));
  uLongf size = static_cast<uLongf>(raw.size());
  // uncompress takes the buffer's capacity in size and leaves the bytes written there. A stream
  // that is too short still returns Z_OK, so the size is compared as well.
  if (uncompress(raw.data(), &size, idat.data(), static_cast<uLong>(idat.size())) != Z_OK || size != raw.size()) {
    return why = "the image data does not inflate to its rows", std::nullopt;
  }
  std::vector<std::uint8_t> px(png.height * row);
  for (std::size_t y = 0; y < png.height; ++y) {
    const std::uint8_t filter = raw[y * (row + 1)];
    if (filter > 4) return why = "filter " + std::to_string(filter), std::nullopt;
    for (std::size_t i = 0; i < row; ++i) {
      // The neighbours are the same channel one pixel to the left, above, and above left, with 0
      // outside the image. They come from px, the bytes already restored, so rows must be decoded
      // from the top and bytes from the left.
      const int a = i >= 4 ? px[y * row + i - 4] : 0, up = y > 0 ? px[(y - 1) * row + i] : 0;
      const int c = i >= 4 && y > 0 ? px[(y - 1) * row + i - 4] : 0;
      const int p = a + up - c, pa = std::abs(p - a), pb = std::abs(p - up), pc = std::abs(p - c);
      // The filter number picks the entry: none, left, up, average or Paeth. Paeth takes the
      // neighbour closest to a + up - c, and a tie goes to left, then up. With a = 10, up = 20 and
      // c = 12, p is 18 and the distances are 8, 2 and 6, so up is chosen.
      const int predictor[] = {0, a, up, (a + up) / 2, pa <= pb && pa <= pc ? a : pb <= pc ? up : c};
      // The filters work modulo 256, and the cast to a byte does that wrapping.
      px[y * row + i] = static_cast<std::uint8_t>(raw[y * (row + 1) + 1 + i] + predictor[filter]);
    }
  }
  for (std::size_t i = 0; i < px.size(); i += 4) {
    // The file stores red, green, blue, alpha; alpha moves to the top byte here.
    png.pixels.push_back(std::uint32_t{px[i + 3]} << 24 | std::uint32_t{px[i]} << 16 | std::uint32_t{px[i + 1]} << 8 | px[i + 2]);
  }
  return png;
}

std::string ThemeIcon(int side) {
  return iconPath("hicolor/" + std::to_string(side) + "x" + std::to_string(side) + "/apps/tq316-speed.png");
}

// One drawing at every size: each theme size is the 16 or 32 pixel icon
// enlarged by a whole factor, and the small sizes are the Windows icons' pixels.
TEST(DesktopIcons, EveryThemeSizeIsOneOfTheTwoDrawingsEnlarged) {
  std::string why;
  const auto small = ReadRgbaPng(ThemeIcon(16), why);
  ASSERT_TRUE(small) << why;
  const auto big = ReadRgbaPng(ThemeIcon(32), why);
  ASSERT_TRUE(big) << why;
  ASSERT_EQ(small->width, 16u);
  ASSERT_EQ(big->width, 32u);
  struct Size {
    int side;
    const Rgba& drawing;
  };
  // 48 is three times 16 and no multiple of 32, so it comes from the small drawing. The other
  // sizes are the large one enlarged 2, 4 and 8 times.
  for (const Size& s : {Size{48, *small}, Size{64, *big}, Size{128, *big}, Size{256, *big}}) {
    SCOPED_TRACE(s.side);
    const auto icon = ReadRgbaPng(ThemeIcon(s.side), why);
    ASSERT_TRUE(icon) << why;
    ASSERT_EQ(icon->width, std::uint32_t(s.side));
    ASSERT_EQ(icon->height, std::uint32_t(s.side));
    // Dividing a pixel's coordinates by f gives the source pixel, so every f by f block must have
    // a single colour.
    const std::uint32_t f = s.side / s.drawing.width;
    int wrong = 0;
    for (std::uint32_t y = 0; y < icon->height; ++y)
      for (std::uint32_t x = 0; x < icon->width; ++x) wrong += icon->at(x, y) != s.drawing.at(x / f, y / f);
    EXPECT_EQ(wrong, 0);
  }
  // Something is drawn, and the corners are see-through.
  EXPECT_EQ(small->at(0, 0) >> 24, 0u);
  EXPECT_EQ(small->at(8, 8) >> 24, 255u);
  // Uncompressed, 256 x 256 pixels of four bytes would take 262144 bytes.
  EXPECT_LT(std::filesystem::file_size(ThemeIcon(256)), 4096u) << "compressed";
}

// The table the SDL backend compiles in is the 16 x 16 drawing.
TEST(DesktopIcons, WindowIconTableIsTheSmallDrawing) {
  std::string why;
  const auto small = ReadRgbaPng(ThemeIcon(16), why);
  ASSERT_TRUE(small) << why;
  const auto table = readBytes(iconPath("window_icon.inc"));
  ASSERT_TRUE(table);
  std::vector<std::uint32_t> values;
  std::string text(table->begin(), table->end());
  // The heading line goes first so that nothing in it can be picked up as a value by the search
  // for "0x".
  text.erase(0, text.find('\n'));  // the comment line
  for (std::size_t at = text.find("0x"); at != std::string::npos; at = text.find("0x", at + 2)) {
    // Each value is read as eight hex digits in the 0xAARRGGBB order of Rgba, so the list can be
    // compared directly with the decoded pixels, including their order and number.
    values.push_back(static_cast<std::uint32_t>(std::stoul(text.substr(at + 2, 8), nullptr, 16)));
  }
  EXPECT_EQ(values, small->pixels);
}

std::string WebIcon(const std::string& name) { return iconPath("web/" + name); }

// The web page's app icons: 192 and 512 are the 32 x 32 drawing enlarged.
TEST(WebIcons, AnyPurposeSizesAreTheDrawingEnlarged) {
  std::string why;
  const auto big = ReadRgbaPng(ThemeIcon(32), why);
  ASSERT_TRUE(big) << why;
  for (int side : {192, 512}) {
    SCOPED_TRACE(side);
    const auto icon = ReadRgbaPng(WebIcon("icon-" + std::to_string(side) + ".png"), why);
    ASSERT_TRUE(icon) << why;
    ASSERT_EQ(icon->width, std::uint32_t(side));
    ASSERT_EQ(icon->height, std::uint32_t(side));
    // The factors are 6 and 16.
    const std::uint32_t f = side / 32;
    int wrong = 0;
    for (std::uint32_t y = 0; y < icon->height; ++y)
      for (std::uint32_t x = 0; x < icon->width; ++x) wrong += icon->at(x, y) != big->at(x / f, y / f);
    EXPECT_EQ(wrong, 0);
  }
}

// The maskable icon is opaque, and all of the drawing lies inside the middle
// circle (80 % of the side) that every mask shape keeps.
TEST(WebIcons, MaskableIsOpaqueWithTheDrawingInsideTheSafeCircle) {
  std::string why;
  const auto icon = ReadRgbaPng(WebIcon("icon-maskable.png"), why);
  ASSERT_TRUE(icon) << why;
  ASSERT_EQ(icon->width, 512u);
  ASSERT_EQ(icon->height, 512u);
  // The corner pixel serves as the background colour, and every pixel that differs from it counts
  // as part of the drawing.
  const std::uint32_t background = icon->at(0, 0);
  int see_through = 0, outside = 0, drawn = 0;
  for (std::uint32_t y = 0; y < 512; ++y) {
    for (std::uint32_t x = 0; x < 512; ++x) {
      const std::uint32_t p = icon->at(x, y);
      see_through += p >> 24 != 255;
      if (p == background) continue;
      ++drawn;
      // Distances run from the pixel's centre to the middle of the icon, and the radius is 0.4 *
      // 512 = 204.8. In column 256, row 52 is 203.5 above the middle and passes, while row 50 is
      // 205.5 above it and counts as outside.
      const double dx = x + 0.5 - 256, dy = y + 0.5 - 256;
      outside += dx * dx + dy * dy > 0.4 * 512 * 0.4 * 512;
    }
  }
  EXPECT_EQ(see_through, 0);
  EXPECT_EQ(outside, 0);
  // Without this lower bound an icon of plain background would pass the two checks above.
  EXPECT_GT(drawn, 512 * 512 / 8) << "the drawing fills a fair part of the icon";
}

TEST(DeviceSkin, CoversTheLargeWindowsClientArea) {
  const auto skin = readBmp(gamePath("res/chr/TQ-316.g_"));
  ASSERT_TRUE(skin.has_value());
  EXPECT_GE(skin->width, 1274);
  EXPECT_GE(skin->height, 550);
  // The upper bounds leave at most 16 columns and 39 rows beyond the required area.
  EXPECT_LE(skin->width, 1290);
  EXPECT_LE(skin->height, 589);
}

TEST(SettingsFile, StartsSmallWithSoundOn) {
  const auto bytes = readBytes(gamePath("TQ316_ini.txt"));
  ASSERT_TRUE(bytes.has_value());
  // The comparison is exact, so even a newline at the end of the file fails.
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "0,1");
}

}  // namespace
}  // namespace tq::test
