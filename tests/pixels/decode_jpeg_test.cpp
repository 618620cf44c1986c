// Tests of the JPEG decoder: colour, greyscale and CMYK pictures, damage, limits.
#include <gtest/gtest.h>

#include <array>

#include "allocation_probe.h"
#include "jpeg_writer.h"
#include "picture.h"
#include "platform/pixels/decode/picture_decoders.h"

namespace tq::test {
namespace {

using platform::Bytes;
using platform::DecodeJpeg;

// 40 x 24 in three flat areas that end on block edges, so that compression
// leaves them nearly exact: top left, top right and the bottom strip. The
// width leaves a partial block at the right.
constexpr int kWidth = 40, kHeight = 24;
// The areas are 16 x 16, 24 x 16 and 40 x 8 pixels. Their borders lie at multiples of 16 because
// with halved colour one coded unit covers 16 x 16 pixels.
int Area(int x, int y) { return y >= 16 ? 2 : x >= 16 ? 1 : 0; }
// Smooth upsampling of halved colour blends it across an area's edge.
bool NextToAnEdge(int x, int y) { return y == 15 || y == 16 || (y < 16 && (x == 15 || x == 16)); }

// One colour form, with a flat colour for each area numbered as in Area.
struct ColourCase {
  const char* name;
  JpegColours colours;
  std::array<std::vector<std::uint8_t>, 3> samples;  // one pixel of each area
  std::array<std::uint32_t, 3> expected;
  // Set for the form with halved colour, where pixels beside a border get a mixture of both sides.
  bool blendsEdges = false;
};

// Lets GoogleTest print the case's name in place of its bytes.
void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }

class JpegColourForms : public ::testing::TestWithParam<ColourCase> {};

TEST_P(JpegColourForms, DecodeToTheirColours) {
  const ColourCase& c = GetParam();
  std::vector<std::uint8_t> samples;
  Picture expected{kWidth, kHeight, {}};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // An area's entry holds one, three or four samples depending on the form, so it is copied
      // whole.
      const auto& px = c.samples[Area(x, y)];
      samples.insert(samples.end(), px.begin(), px.end());
      // Pixels at a blended border have no exact expected value, so they are marked kAnyColour
      // instead of the area's colour.
      expected.pixels.push_back(c.blendsEdges && NextToAnEdge(x, y) ? kAnyColour
                                                                    : c.expected[Area(x, y)]);
    }
  }
  // JPEG is lossy even in flat areas, so this comparison passes a 4 that the exact BMP and GIF
  // tests do without.
  EXPECT_TRUE(Holds(DecodeJpeg(WriteJpeg(c.colours, kWidth, kHeight, samples)), expected, 4));
}

// For CMYK each colour sample is multiplied by the black sample over 255. The second area gives
// 200 * 128 / 255 = 100, 255 * 128 / 255 = 128 and 100 * 128 / 255 = 50, which is 0x648032. A
// black sample of 0 makes the third area black whatever its inks.
INSTANTIATE_TEST_SUITE_P(
    AllColourForms, JpegColourForms,
    ::testing::Values(
        ColourCase{"Rgb420",
                   JpegColours::Rgb420,
                   {{{0xC0, 0x30, 0x20}, {0x20, 0x80, 0xE0}, {0x40, 0xF0, 0x70}}},
                   {0xC03020, 0x2080E0, 0x40F070},
                   true},
        ColourCase{"Rgb444",
                   JpegColours::Rgb444,
                   {{{0xC0, 0x30, 0x20}, {0x20, 0x80, 0xE0}, {0x40, 0xF0, 0x70}}},
                   {0xC03020, 0x2080E0, 0x40F070}},
        ColourCase{
            "Grey", JpegColours::Grey, {{{0x30}, {0xA0}, {0xF0}}}, {0x303030, 0xA0A0A0, 0xF0F0F0}},
        // Stored inverted: 255 is no ink.
        ColourCase{"Cmyk",
                   JpegColours::Cmyk,
                   {{{0xFF, 0x40, 0x80, 0xFF}, {0xC8, 0xFF, 0x64, 0x80}, {0xFF, 0xFF, 0xFF, 0x00}}},
                   {0xFF4080, 0x648032, 0x000000}}),
    [](const auto& info) { return std::string(info.param.name); });

Bytes GoodJpeg() {
  std::vector<std::uint8_t> samples;
  // Green climbs with each pixel and wraps after 255, so the picture is not flat and has real data
  // for the cuts to fall into.
  for (int i = 0; i < kWidth * kHeight; ++i)
    samples.insert(samples.end(), {0x80, static_cast<std::uint8_t>(i), 0x40});
  return WriteJpeg(JpegColours::Rgb420, kWidth, kHeight, samples);
}

TEST(DecodeJpeg, DamagedFilesFail) {
  const Bytes good = GoodJpeg();
  // If the untouched file did not decode, the failures below would prove nothing.
  ASSERT_TRUE(DecodeJpeg(good));
  struct Case {
    const char* name;
    Bytes file;
  };
  const auto cut = [&](std::size_t n) { return Bytes(good.begin(), good.begin() + n); };
  Bytes noFrame = good;
  // Only the size in the header changes; the picture data stays intact.
  SetJpegSize(noFrame, 0, kHeight);
  // The two bytes kept first are the start-of-image marker, and the two dropped last are the
  // end-of-image marker. A file that lacks only that end marker must fail too, even though its
  // picture data is complete.
  const Case cases[] = {
      {"empty", {}},
      {"start of image only", cut(2)},
      {"cut in the headers", cut(100)},
      {"cut in the picture data", cut(good.size() * 3 / 4)},
      {"no end of image", cut(good.size() - 2)},
      {"not JPEG", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}},
      {"zero width", noFrame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeJpeg(c.file), nullptr);
  }
}

TEST(DecodeJpeg, SizesBeyondTheLimitsFailWithoutAllocating) {
  struct Case {
    const char* name;
    int width, height;
  };
  // Neither side of 8192 x 8193 is near the limit of 16384, so that case can be refused only for
  // its pixel count.
  const Case cases[] = {
      {"60000 square", 60000, 60000},
      {"too many pixels", 8192, 8193},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes file = GoodJpeg();
    // A small valid file is made to claim a large size, so no large picture has to be encoded.
    // Each case starts from a new copy.
    SetJpegSize(file, c.width, c.height);
    std::unique_ptr<platform::PixelSurface> s;
    const std::size_t largest = LargestAllocationDuring([&] { s = DecodeJpeg(file); });
    EXPECT_EQ(s, nullptr);
    // The size must be refused on reading the header, before a block for the picture is requested.
    EXPECT_LT(largest, std::size_t{1} << 20);
  }
}

TEST(DecodeJpeg, SidesUpToTheLimitDecode) {
  struct Case {
    int width, height;
    bool decodes;
  };
  // Tests the limit on both sides: 16384 is still accepted, and one more is refused as width and
  // as height.
  for (const Case& c : {Case{16384, 8, true}, Case{16385, 8, false}, Case{8, 16385, false}}) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    // These pictures are really encoded at their size, because the accepted one must decode
    // completely. Grey needs one byte per pixel, 131072 for 16384 x 8.
    const std::vector<std::uint8_t> grey(static_cast<std::size_t>(c.width) * c.height, 0x55);
    EXPECT_EQ(DecodeJpeg(WriteJpeg(JpegColours::Grey, c.width, c.height, grey)) != nullptr,
              c.decodes);
  }
}

}  // namespace
}  // namespace tq::test
