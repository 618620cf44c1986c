// Tests of the JPEG scan bound: the markers counted without decoding, and real
// progressive files around the bound decoded or refused before decoding.
#include <gtest/gtest.h>

#include "jpeg_writer.h"
#include "picture.h"
#include "platform/pixels/decode/jpeg_scans.h"
#include "platform/pixels/decode/picture_decoders.h"

namespace tq::test {
namespace {

using platform::Bytes;
using platform::CountJpegScans;
using platform::DecodeJpeg;
using platform::kMaxJpegScans;

// Markers with their segments: SOI, a segment (APPn, DQT...) of `payload`,
// a scan header followed by coded data, EOI.
Bytes Soi() { return {0xFF, 0xD8}; }
Bytes Eoi() { return {0xFF, 0xD9}; }
Bytes Segment(std::uint8_t code, const Bytes& payload) {
  Bytes b{0xFF, code, std::uint8_t((payload.size() + 2) >> 8), std::uint8_t(payload.size() + 2)};
  b.insert(b.end(), payload.begin(), payload.end());
  return b;
}
Bytes Scan(const Bytes& data) {
  Bytes b = Segment(0xDA, {1, 1, 0, 0, 63, 0});
  b.insert(b.end(), data.begin(), data.end());
  return b;
}
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}
Bytes Scans(int n) {
  Bytes all = Soi();
  for (int i = 0; i < n; ++i) {
    const Bytes s = Scan({0x12, 0x34});
    all.insert(all.end(), s.begin(), s.end());
  }
  return all;
}

TEST(CountJpegScans, MarkersOnly) {
  struct Case {
    const char* name;
    Bytes file;
    int scans;
    bool ended;
  };
  const Bytes data = {0x01, 0xFF, 0x00, 0x02, 0xFF, 0xD3, 0x03};  // a stuffed 0xFF, a restart
  const Case cases[] = {
      {"one scan", Join({Soi(), Scan(data), Eoi()}), 1, true},
      {"stuffed bytes and restarts are data", Join({Soi(), Scan(data), Scan(data), Eoi()}), 2, true},
      {"a scan marker inside a segment is payload",
       Join({Soi(), Segment(0xE0, {0xFF, 0xDA, 0xFF, 0xDA}), Scan(data), Eoi()}), 1, true},
      {"fill bytes before a marker", Join({Soi(), Scan({0x05, 0xFF, 0xFF}), Eoi()}), 1, true},
      {"no end mark", Join({Soi(), Scan(data)}), 1, false},
      {"a segment cut off", Join({Soi(), Bytes{0xFF, 0xDB, 0x00, 0x40, 0x00}}), 0, false},
      {"a length under 2", Join({Soi(), Bytes{0xFF, 0xDB, 0x00, 0x01}, Eoi()}), 0, false},
      {"not a JPEG", Join({Bytes{0xFF, 0xD9}, Scan(data), Eoi()}), 0, false},
      {"up to the bound", Join({Scans(kMaxJpegScans), Eoi()}), kMaxJpegScans, true},
      // Counting stops at the first scan past the bound: the rest is not walked.
      {"past the bound", Join({Scans(499), Eoi()}), kMaxJpegScans + 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const platform::JpegScans found = CountJpegScans(c.file);
    EXPECT_EQ(found.scans, c.scans);
    EXPECT_EQ(found.ended, c.ended);
  }
}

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

}  // namespace
}  // namespace tq::test
