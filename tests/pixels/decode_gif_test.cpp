// Tests of the GIF decoder: screen and background, tables, interlace, damage, limits.
#include <gtest/gtest.h>

#include "allocation_probe.h"
#include "gif_writer.h"
#include "picture.h"
#include "platform/pixels/decode/picture_decoders.h"

namespace tq::test {
namespace {

using platform::Bytes;
using platform::DecodeGif;

// Colours are 0x00RRGGBB, the form in which Holds compares pixels. K is in no colour table here,
// so a black pixel in an expected picture means the decoder had no table entry to take.
constexpr std::uint32_t K = 0x000000, A = 0x112233, R = 0xFF0000, G = 0x00FF00, B = 0x0000FF;

// The 3 x 2 image covers columns 1 to 3 of rows 1 and 2; every other pixel must come from the
// background. Its first row, indices 1, 3, 0, gives R, the background G, then A.
TEST(DecodeGif, ImageSitsOnTheScreenOverTheBackground) {
  GifForm form;
  form.screenWidth = 5, form.screenHeight = 3;
  form.globalColours = {A, R, G, B};
  // Entry 2 of the global table, so G fills the uncovered screen.
  form.background = 2;
  form.transparent = 3;  // shows the background, not blue
  form.left = 1, form.top = 1, form.width = 3, form.height = 2;
  form.indices = {1, 3, 0,  //
                  0, 1, 3};
  const std::vector<std::uint32_t> expected = {G, G, G, G, G,  //
                                               G, R, G, A, G,  //
                                               G, A, R, G, G};
  EXPECT_TRUE(Holds(DecodeGif(WriteGif(form)), Picture{5, 3, expected}));
}

// The image is 2 wide on a screen of 3, so the third pixel of each expected row is pure
// background, while the first two show which table coloured the image.
TEST(DecodeGif, TablesAndBackground) {
  struct Case {
    const char* name;
    std::vector<std::uint32_t> global;
    std::vector<std::uint32_t> local;
    std::vector<std::uint32_t> expected;
  };
  const Case cases[] = {
      {"the local table wins", {R, G}, {A, B}, {A, B, G}},
      {"no global table: black background", {}, {A, B}, {A, B, K}},
      {"the global table alone", {R, G}, {}, {R, G, G}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GifForm form;
    form.screenWidth = 3, form.screenHeight = 1;
    form.globalColours = c.global;
    form.localColours = c.local;
    // The background index is looked up in the global table even when the image has a local one:
    // the first case ends in G, not B. With no global table it gives black, although the local
    // table has an entry 1.
    form.background = 1;
    form.width = 2, form.height = 1;
    form.indices = {0, 1};
    EXPECT_TRUE(Holds(DecodeGif(WriteGif(form)), Picture{3, 1, c.expected}));
  }
}

TEST(DecodeGif, ImageBeyondTheScreenIsClipped) {
  GifForm form;
  form.screenWidth = 3, form.screenHeight = 3;
  form.globalColours = {R, G};
  // Columns 2 to 4 and rows 1 to 3 are asked for, but the screen ends at column 2 and row 2, so
  // two of the nine pixels land. The rest of the screen is R, the default background index 0.
  form.left = 2, form.top = 1, form.width = 3, form.height = 3;
  form.indices.assign(9, 1);
  const std::vector<std::uint32_t> expected = {R, R, R,  //
                                               R, R, G,  //
                                               R, R, G};
  EXPECT_TRUE(Holds(DecodeGif(WriteGif(form)), Picture{3, 3, expected}));
}

TEST(DecodeGif, IndicesBeyondTheTableShowBlack) {
  struct Case {
    const char* name;
    std::vector<std::uint32_t> table;
    std::vector<std::uint8_t> indices;
    std::vector<std::uint32_t> expected;
  };
  const Case cases[] = {
      {"far beyond", {R, G}, {0, 1, 5, 7}, {R, G, K, K}},
      {"just past the end", {R, G}, {0, 1, 2, 3}, {R, G, K, K}},
      // Eight colours fill their 24 bytes exactly: the bytes just past them
      // are the allocator's own, not zeroed slack, so a read there shows even
      // without a sanitizer.
      {"just past a table of eight", {R, G, B, A, R, G, B, A}, {6, 7, 8, 9}, {B, A, K, K}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GifForm form;
    form.screenWidth = 4, form.screenHeight = 1;
    form.globalColours = c.table;
    // Derived from two colours the size would be 2, whose literals end at 3, and index 5 would be
    // read as the end code. With 4, indices past the table reach the decoder as ordinary pixels.
    form.minCodeSize = 4;  // room for codes up to 15
    form.width = 4, form.height = 1;
    form.indices = c.indices;
    EXPECT_TRUE(Holds(DecodeGif(WriteGif(form)), Picture{4, 1, c.expected}));
  }
}

// Every row its own colour, so that a row out of place shows.
TEST(DecodeGif, InterlacedRowsLandInPlace) {
  for (bool interlaced : {false, true}) {
    // Interlacing stores rows 0, 8, 16..., then 4, 12..., then 2, 6..., then the odd ones. Below
    // height 5 some passes are empty, 5 is the first height to use all four, and 9 and 17 each add
    // a row to the first pass.
    for (int height : {1, 2, 3, 4, 5, 8, 9, 12, 17}) {
      SCOPED_TRACE(testing::Message() << "height " << height << (interlaced ? " interlaced" : ""));
      GifForm form;
      form.screenWidth = 2, form.screenHeight = height;
      // 32 entries outnumber the tallest image's 17 rows, and no channel overflows into the next:
      // the last colour is 0x5F3E5D.
      for (std::uint32_t i = 0; i < 32; ++i) form.globalColours.push_back(0x010203 * i + 0x400000);
      form.width = 2, form.height = height;
      form.interlaced = interlaced;
      Picture expected{2, height, {}};
      for (int y = 0; y < height; ++y) {
        // Rows are given top to bottom in both runs; WriteGif reorders them when interlaced, so
        // the expected picture is the same.
        form.indices.insert(form.indices.end(), 2, static_cast<std::uint8_t>(y));
        expected.pixels.insert(expected.pixels.end(), 2, form.globalColours[y]);
      }
      EXPECT_TRUE(Holds(DecodeGif(WriteGif(form)), expected));
    }
  }
}

// Four colours and no extension or local table keep the layout fixed for the cuts below: 13 bytes
// of signature and screen, 12 of table, then the 10-byte image descriptor from offset 25.
GifForm SmallForm() {
  GifForm form;
  form.screenWidth = 8, form.screenHeight = 8;
  form.globalColours = {R, G, B, A};
  form.width = 8, form.height = 8;
  for (int i = 0; i < 64; ++i) form.indices.push_back(i % 4);
  return form;
}

TEST(DecodeGif, DamagedFilesFail) {
  const Bytes good = WriteGif(SmallForm());
  // The whole file must decode first, or the failures below would prove nothing about the damage.
  ASSERT_TRUE(DecodeGif(good));
  const auto cut = [&](std::size_t n) { return Bytes(good.begin(), good.begin() + n); };
  Bytes notGif = good;
  notGif[0] = 'J';
  Bytes noImage = cut(13 + 12);  // signature, screen and table
  // The trailer byte ends the file properly, so the missing image is the only reason to refuse it.
  noImage.push_back(0x3B);
  GifForm zeroScreen = SmallForm();
  zeroScreen.screenWidth = 0;
  GifForm zeroImage = SmallForm();
  zeroImage.height = 0;
  GifForm fewPixels = SmallForm();
  // The data is coded for 5 rows, 40 pixels, while the descriptor promises 8 rows, 64 pixels.
  fewPixels.height = 5, fewPixels.claimedHeight = 8;

  struct Case {
    const char* name;
    Bytes file;
  };
  const Case cases[] = {
      {"empty", {}},
      {"not GIF", notGif},
      {"cut in the screen", cut(9)},
      {"cut in the table", cut(20)},
      {"cut in the image header", cut(30)},
      {"cut in the image data", cut(good.size() / 2 + 20)},
      {"no block end", cut(good.size() - 2)},
      {"no image", noImage},
      {"zero-sized screen", WriteGif(zeroScreen)},
      {"zero-sized image", WriteGif(zeroImage)},
      {"too few pixels", WriteGif(fewPixels)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A picture that is only partly readable must give null too, not the rows decoded so far.
    EXPECT_EQ(DecodeGif(c.file), nullptr);
  }
}

// The 1 x 1 image covers only the first pixel, so the far end of the widest screen must show the
// background, entry 0.
TEST(DecodeGif, ScreenUpToTheLimitDecodes) {
  GifForm form;
  form.screenWidth = 16384, form.screenHeight = 1;
  form.globalColours = {R, G};
  form.width = 1, form.height = 1, form.indices = {1};
  const auto s = DecodeGif(WriteGif(form));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->at(0, 0), G);
  EXPECT_EQ(s->at(16383, 0), R);
}

// 8192 x 8193 keeps both sides within 16384, so only its pixel count can refuse it.
TEST(DecodeGif, SizesBeyondTheLimitsFailWithoutAllocating) {
  struct Case {
    const char* name;
    int screenWidth, screenHeight, imageWidth, imageHeight;
  };
  const Case cases[] = {
      {"screen 65535 square", 65535, 65535, 1, 1},
      {"screen one beyond the widest", 16385, 1, 1, 1},
      {"screen with too many pixels", 8192, 8193, 1, 1},
      {"image 65535 square", 8, 8, 65535, 65535},
      {"image one beyond the tallest", 8, 8, 1, 16385},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GifForm form;
    form.screenWidth = c.screenWidth, form.screenHeight = c.screenHeight;
    form.globalColours = {R, G};
    form.width = 1, form.height = 1, form.indices = {1};
    // Only the descriptor carries the large size; the data stays that of one pixel, so the file is
    // tiny whatever it claims.
    form.claimedWidth = c.imageWidth, form.claimedHeight = c.imageHeight;
    const Bytes file = WriteGif(form);
    std::unique_ptr<platform::PixelSurface> s;
    // The file is written beforehand so that the probe sees the decoder's allocations alone.
    const std::size_t largest = LargestAllocationDuring([&] { s = DecodeGif(file); });
    EXPECT_EQ(s, nullptr);
    // At 4 bytes a pixel, 8192 x 8193 would take over 256 MiB, so a block under 1 MiB shows that
    // the refusal came before the surface was allocated.
    EXPECT_LT(largest, std::size_t{1} << 20);
  }
}

}  // namespace
}  // namespace tq::test
