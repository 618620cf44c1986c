// Real progressive JPEGs around the scan bound: decoded, or refused before
// TurboJPEG decodes any of them; and the size their headers declare.
#include <gtest/gtest.h>

#include "picture.h"
#include "platform/pixels/decode/jpeg_scans.h"
#include "platform/pixels/decode/picture_decoders.h"
#include "platform/pixels/picture_header.h"
#include "progressive_jpeg_writer.h"

namespace tq::test {
namespace {

using platform::Bytes;
using platform::CountJpegScans;
using platform::DecodeJpeg;
using platform::kMaxJpegScans;

std::vector<std::uint8_t> Gradient(int w, int h) {
  std::vector<std::uint8_t> grey(std::size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) grey[std::size_t(y) * w + x] = std::uint8_t(x * 3 + y * 5);
  return grey;
}

// Progressive pictures of up to kMaxJpegScans real scans decode; one more scan,
// or the end mark cut off, is refused before TurboJPEG decodes anything of it.
TEST(DecodeJpeg, ProgressiveScansAreBoundedBeforeDecoding) {
  constexpr int kW = 48, kH = 40;
  const std::vector<std::uint8_t> grey = Gradient(kW, kH);
  struct Case {
    const char* name;
    int scans;
    bool cutEnd;
    bool decodes;
  };
  const Case cases[] = {
      {"DC alone", 1, false, true},
      {"a few bands", 10, false, true},
      {"at the bound", kMaxJpegScans, false, true},
      {"one past the bound", kMaxJpegScans + 1, false, false},
      {"499 scans", 499, false, false},
      {"499 scans and no end mark", 499, true, false},
      {"a few bands and no end mark", 10, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes file = WriteProgressiveJpeg(kW, kH, grey, c.scans);
    ASSERT_EQ(CountJpegScans(file).scans, std::min(c.scans, kMaxJpegScans + 1));
    if (c.cutEnd) file.resize(file.size() - 2);
    const std::uint64_t before = platform::JpegDecodings();
    const std::unique_ptr<platform::PixelSurface> s = DecodeJpeg(file);
    EXPECT_EQ(s != nullptr, c.decodes);
    EXPECT_EQ(platform::JpegDecodings() - before, c.decodes ? 1u : 0u);
    if (s) {
      EXPECT_EQ(s->width(), kW);
      EXPECT_EQ(s->height(), kH);
    }
  }
}

// With every coefficient in, the picture is the one that was written.
TEST(DecodeJpeg, ProgressivePictureDecodesToItsPixels) {
  constexpr int kW = 16, kH = 8;
  const std::vector<std::uint8_t> grey(kW * kH, 0x60);
  Picture expected{kW, kH, std::vector<std::uint32_t>(kW * kH, 0x606060)};
  EXPECT_TRUE(Holds(DecodeJpeg(WriteProgressiveJpeg(kW, kH, grey, 25)), expected, 2));
}

TEST(DeclaredPictureSize, ProgressiveJpegsUpToTheScanBound) {
  const std::vector<std::uint8_t> grey(16 * 16, 0x40);
  using Kind = platform::Graphics::PictureKind;
  const auto ten = platform::DeclaredPictureSize(Kind::Jpeg, WriteProgressiveJpeg(16, 16, grey, 10));
  ASSERT_TRUE(ten.has_value());
  EXPECT_EQ(ten->w, 16);
  EXPECT_EQ(ten->h, 16);
  EXPECT_FALSE(platform::DeclaredPictureSize(Kind::Jpeg, WriteProgressiveJpeg(16, 16, grey, kMaxJpegScans + 1)));
}

}  // namespace
}  // namespace tq::test
