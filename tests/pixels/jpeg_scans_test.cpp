// Tests of the JPEG scan count: the markers counted without decoding.
#include <gtest/gtest.h>

#include "platform/pixels/decode/jpeg_scans.h"

namespace tq::test {
namespace {

using platform::Bytes;
using platform::CountJpegScans;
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

}  // namespace
}  // namespace tq::test
