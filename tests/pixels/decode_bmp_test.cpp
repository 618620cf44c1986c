// Tests of the BMP decoder: every header form and depth, RLE, damage and limits.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "allocation_probe.h"
#include "bmp_writer.h"
#include "picture.h"
#include "platform/pixels/decode/picture_decoders.h"

namespace tq::test {
namespace {

using platform::DecodeBmp;

// What a picture kept as its indices shows, as pixels; any other surface as it is.
std::unique_ptr<platform::PixelSurface> Shown(std::unique_ptr<platform::Surface> s) {
  // The index-keeping decoder returns either kind of surface, so the tests bring both to one type
  // before comparing pixels.
  if (const auto* indexed = dynamic_cast<const platform::IndexedSurface*>(s.get())) {
    auto pixels = std::make_unique<platform::PixelSurface>(indexed->width(), indexed->height());
    // The copy into a PixelSurface turns each index into its colour, so the palette is tested
    // along with the indices.
    platform::CopyPixels(*indexed, {0, 0, indexed->width(), indexed->height()}, *pixels, 0, 0);
    return pixels;
  }
  // Ownership moves to the returned pointer. A null surface fails the cast above as well and comes
  // out here as null, so a refused picture can be passed in without a check.
  return std::unique_ptr<platform::PixelSurface>(dynamic_cast<platform::PixelSurface*>(s.release()));
}

const std::vector<std::uint32_t> kTwo = {0x102030, 0xF0E0D0};
const std::vector<std::uint32_t> kEight = {0x123456, 0xFEDCBA, 0x00FF80, 0x804000,
                                           0xFFFFFF, 0x000000, 0x3366CC, 0xC0FFEE};
// Colours that survive 5- and 6-bit channels unchanged.
const std::vector<std::uint32_t> kPure = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00,
                                          0x00FFFF, 0xFF00FF, 0xFFFFFF, 0x000000};

// 5 x 3: odd widths need row padding at every depth, and no two rows are alike.
Picture Pattern(const std::vector<std::uint32_t>& colours) {
  Picture p{5, 3, {}};
  for (int y = 0; y < p.height; ++y) {
    // The step below the diagonal keeps the rows of two colours apart too.
    for (int x = 0; x < p.width; ++x) {
      // With two colours and no step, row 2 would equal row 0, since 3 * 2 is even. With it the
      // rows of indices are 0 1 0 1 0, then 0 0 1 0 1, then 1 0 0 1 0, so a decoder that mixed up
      // or flipped rows would be noticed.
      p.pixels.push_back(colours[(x + 3 * y + (x < y ? 1 : 0)) % colours.size()]);
    }
  }
  return p;
}

// The cases below fill these members by position, so their order matters; the defaults describe a
// plain bottom-up file with its pixels right after the headers and palette.
struct FormCase {
  const char* name;
  std::uint32_t headerSize;
  int bits;
  std::uint32_t compression = kBiRgb;
  std::array<std::uint32_t, 3> masks{};
  bool topDown = false;
  std::size_t gap = 0;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing case by its name instead
// of as raw bytes.
void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

class BmpForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(BmpForms, DecodeToTheWrittenPicture) {
  const FormCase& c = GetParam();
  // Filled by position in BmpForm's order, where topDown comes before masks. The palette is left
  // empty here and set below for the indexed depths.
  BmpForm form{c.headerSize, c.bits, c.compression, c.topDown, c.masks, {}, 0, c.gap};
  // One bit can only tell two colours apart, and narrow channels would round most values, so those
  // forms get colours that come back exactly.
  const auto& colours = c.bits == 1                                       ? kTwo
                        : (c.bits == 16 || c.compression == kBiBitfields) ? kPure
                                                                          : kEight;
  if (c.bits <= 8) {
    form.palette = colours;
    // The colour count in the header is 0, which calls for a full table: at 4 bits the eight
    // colours are followed by eight black entries.
    form.palette.resize(std::size_t{1} << c.bits, 0x000000);
  }
  const Picture picture = Pattern(colours);
  const Bytes file = WriteBmp(form, 5, 3, PackRows(form, picture));
  EXPECT_TRUE(Holds(DecodeBmp(file), picture));
  // Kept as its indices where it is uncompressed 8-bit, the same picture.
  std::unique_ptr<platform::Surface> kept = platform::DecodeBmpKeepingIndices(file);
  // The forms of 8 bits must keep their indices whatever their header size, row order or gap. The
  // 1-bit and 4-bit forms have palettes too but come back as pixels.
  EXPECT_EQ(dynamic_cast<platform::IndexedSurface*>(kept.get()) != nullptr, c.bits == 8);
  EXPECT_TRUE(Holds(Shown(std::move(kept)), picture));
}

constexpr std::array<std::uint32_t, 3> k565 = {0xF800, 0x07E0, 0x001F};
constexpr std::array<std::uint32_t, 3> k888 = {0xFF0000, 0x00FF00, 0x0000FF};

// The cases with a gap put 2, 3 or 6 bytes in front of the pixels, so a decoder that ignored the
// header's pixel offset would read shifted rows. Each name becomes part of a test name, which
// GoogleTest requires to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    AllForms, BmpForms,
    ::testing::Values(
        FormCase{"Core1", 12, 1}, FormCase{"Core4", 12, 4}, FormCase{"Core8", 12, 8},
        FormCase{"Core24", 12, 24}, FormCase{"Info1", 40, 1}, FormCase{"Info4", 40, 4},
        FormCase{"Info8AfterGap", 40, 8, kBiRgb, {}, false, 3}, FormCase{"Info16", 40, 16},
        FormCase{"Info24AfterGap", 40, 24, kBiRgb, {}, false, 6}, FormCase{"Info32", 40, 32},
        FormCase{"Info16Bitfields565", 40, 16, kBiBitfields, k565},
        FormCase{"Info32Bitfields", 40, 32, kBiBitfields, k888},
        FormCase{"Info32BitfieldsBlueHigh", 40, 32, kBiBitfields, {0x0000FF, 0x00FF00, 0xFF0000}},
        FormCase{"Info1TopDown", 40, 1, kBiRgb, {}, true},
        FormCase{"Info8TopDown", 40, 8, kBiRgb, {}, true},
        FormCase{"Info24TopDown", 40, 24, kBiRgb, {}, true}, FormCase{"V4_4", 108, 4},
        FormCase{"V4_32BitfieldsTopDown", 108, 32, kBiBitfields, k888, true},
        FormCase{"V5_8AfterGap", 124, 8, kBiRgb, {}, false, 2}, FormCase{"V5_24", 124, 24},
        FormCase{"V5_32", 124, 32}, FormCase{"V5_16Bitfields565", 124, 16, kBiBitfields, k565}),
    [](const auto& info) { return std::string(info.param.name); });

// One pixel of raw data through the masks.
struct MaskCase {
  const char* name;
  int bits;
  std::uint32_t compression;
  std::array<std::uint32_t, 3> masks;
  std::uint32_t raw;
  std::uint32_t expected;
};

TEST(DecodeBmp, ChannelsScaleToEightBits) {
  // The top value of a channel must give 255 and not merely a shifted value. In "565 middle" red
  // 16 of 31 becomes 0x84, green 32 of 63 becomes 0x82 and blue 1 of 31 becomes 8. A channel whose
  // mask is zero reads as 0.
  const MaskCase cases[] = {
      {"565 white", 16, kBiBitfields, k565, 0xFFFF, 0xFFFFFF},
      {"565 middle", 16, kBiBitfields, k565, (16u << 11) | (32u << 5) | 1u, 0x848208},
      {"555 by default", 16, kBiRgb, {}, (16u << 10) | (31u << 5), 0x84FF00},
      {"555 ignores the top bit", 16, kBiRgb, {}, 0x8000 | 31u, 0x0000FF},
      {"10-10-10",
       32,
       kBiBitfields,
       {0x3FF00000, 0xFFC00, 0x3FF},
       (0x3FFu << 20) | (0x200u << 10),
       0xFF8000},
      {"no green mask", 32, kBiBitfields, {0xFF0000, 0, 0xFF}, 0xFFFFFF, 0xFF00FF},
      {"32-bit spare byte ignored", 32, kBiRgb, {}, 0xFF123456, 0x123456},
  };
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(c.name);
    BmpForm form;
    form.bits = c.bits;
    form.compression = c.compression;
    form.masks = c.masks;
    // The raw value goes in lowest byte first. At 16 bits the pixel is the first two bytes and the
    // other two are the row's padding, so four bytes make one complete row at either depth.
    const Bytes data = {static_cast<std::uint8_t>(c.raw), static_cast<std::uint8_t>(c.raw >> 8),
                        static_cast<std::uint8_t>(c.raw >> 16),
                        static_cast<std::uint8_t>(c.raw >> 24)};
    EXPECT_TRUE(Holds(DecodeBmp(WriteBmp(form, 1, 1, data)), Picture{1, 1, {c.expected}}));
  }
}

TEST(DecodeBmp, IndicesBeyondThePaletteShowBlack) {
  // Four indices fill a row without padding. The last two, 2 and 255, lie past the two palette
  // entries and must show black without making the file fail.
  const Bytes indices = {0, 1, 2, 255};  // one row of four
  // A palette cut short by its count, and one cut short by the pixel data
  // following it (no count given, so 256 entries would be due).
  BmpForm counted{40, 8, kBiRgb, false, {}, {0xAA0000, 0x00BB00}, 2};
  BmpForm uncounted{40, 8, kBiRgb, false, {}, {0xAA0000, 0x00BB00}, 0};
  for (const BmpForm& form : {counted, uncounted}) {
    const Picture shown{4, 1, {0xAA0000, 0x00BB00, 0, 0}};
    EXPECT_TRUE(Holds(DecodeBmp(WriteBmp(form, 4, 1, indices)), shown));
    // The index-keeping path has to treat the same stray indices alike, although it looks the
    // colours up only when the picture is copied.
    EXPECT_TRUE(Holds(Shown(platform::DecodeBmpKeepingIndices(WriteBmp(form, 4, 1, indices))), shown));
  }
}

TEST(DecodeBmp, LastRowMayLackItsPadding) {
  BmpForm form;  // 24 bits: rows of 15 bytes padded to 16
  const Picture picture = Pattern(kEight);
  Bytes file = WriteBmp(form, 5, 3, PackRows(form, picture));
  // Takes away the single padding byte of the last row stored, leaving its 15 bytes of pixels
  // whole. The rows are stored bottom-up, so this is the top row of the picture.
  file.pop_back();
  EXPECT_TRUE(Holds(DecodeBmp(file), picture));
}

// Entry 0 is deliberately not black: a pixel written with index 0 shows 0x111111, while one that
// the stream never reaches shows 0.
const std::vector<std::uint32_t> kRlePalette = {0x111111, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};

Bytes Rle(std::uint32_t compression, int width, int height, const Bytes& stream) {
  // The count of 5 matches the palette's length, so the file holds only these entries at either
  // depth.
  BmpForm form{40, compression == kBiRle8 ? 8 : 4, compression, false, {}, kRlePalette, 5};
  return WriteBmp(form, width, height, stream);
}

// Rows from the bottom: runs, absolute runs with and without padding, end of
// line, a delta that skips pixels, a run clipped at the right edge.
const Bytes kRle8Stream = {
    3, 1, 0, 3, 2, 3, 4, 0, 0, 0,  // 1 1 1 | 2 3 4 (padded) | end of line
    2, 0, 0, 2, 2, 1,              // 0 0 | 2 right, 1 up
    5, 3, 0, 0,                    // five 3s from x = 4, three of them clipped
    0, 4, 1, 2, 3, 4, 0, 1,        // 1 2 3 4 | end of bitmap
};

TEST(DecodeBmp, Rle8) {
  const std::uint32_t K = 0, P0 = 0x111111, R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, Y = 0xFFFF00;
  // Listed from the top, while the stream starts at the bottom. After the two 0s the position is x
  // = 2 in the second row from below; the delta moves it to x = 4 one row higher, where two of the
  // five 3s fit. The end of line then leads to the top row, whose last two pixels are never
  // written.
  const std::vector<std::uint32_t> expected = {R,  G,  B, Y, K, K,  //
                                               K,  K,  K, K, B, B,  //
                                               P0, P0, K, K, K, K,  //
                                               R,  R,  R, G, B, Y};
  EXPECT_TRUE(Holds(DecodeBmp(Rle(kBiRle8, 6, 4, kRle8Stream)), Picture{6, 4, expected}));
}

const Bytes kRle4Stream = {
    5, 0x12, 0,    0,              // 1 2 1 2 1 | end of line
    0, 5,    0x34, 0x12, 0x30, 0,  // absolute 3 4 1 2 3, padded
    1, 0x40, 0,    1,              // 4 | end of bitmap
};

TEST(DecodeBmp, Rle4) {
  const std::uint32_t K = 0, R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, Y = 0xFFFF00;
  // A run alternates the two halves of its byte, so 5 and 0x12 give 1 2 1 2 1 in the bottom row
  // and leave its sixth pixel unwritten. The absolute run takes 3 4 1 2 3 from three bytes,
  // ignoring the low half of 0x30, and a fourth byte pads it to an even length.
  const std::vector<std::uint32_t> expected = {B, Y, R, G, B, Y,  //
                                               R, G, R, G, R, K};
  EXPECT_TRUE(Holds(DecodeBmp(Rle(kBiRle4, 6, 2, kRle4Stream)), Picture{6, 2, expected}));
}

// A depth that the small header cannot have, over enough data for it.
Bytes CoreHeaderAt16Bits() {
  BmpForm core{12, 24};
  Bytes file = WriteBmp(core, 5, 3, PackRows(core, Pattern(kEight)));
  // In the 12-byte header the bit count is at 14 + 10 = 24, not at kBitsAt. Rows written for 24
  // bits are longer than 16 bits would need, so only the depth can be the reason for refusal.
  PutLe16(file, 24, 16);
  return file;
}

// One way to spoil a whole file: `spoil` changes a copy in place, and `rle` chooses the RLE file
// over the plain 24-bit one as its base.
struct Damage {
  const char* name;
  std::function<void(Bytes&)> spoil;
  bool rle = false;
};

TEST(DecodeBmp, DamagedFilesFail) {
  // Each case starts from a file that decodes. "Last row cut" takes two bytes because the first is
  // only padding, as the test above allows; the second belongs to a pixel. "RLE without its end"
  // removes just the end-of-bitmap pair, so a stream whose pixels are all there still fails.
  const Damage cases[] = {
      {"not BM", [](Bytes& b) { b[0] = 'X'; }},
      {"empty", [](Bytes& b) { b.clear(); }},
      {"cut in the header", [](Bytes& b) { b.resize(30); }},
      {"unknown header size", [](Bytes& b) { PutLe32(b, 14, 64); }},
      {"zero width", [](Bytes& b) { PutLe32(b, kWidthAt, 0); }},
      {"negative width", [](Bytes& b) { PutLe32(b, kWidthAt, -5); }},
      {"zero height", [](Bytes& b) { PutLe32(b, kHeightAt, 0); }},
      {"most negative height", [](Bytes& b) { PutLe32(b, kHeightAt, 0x80000000); }},
      {"two planes", [](Bytes& b) { PutLe16(b, kPlanesAt, 2); }},
      {"seven bits", [](Bytes& b) { PutLe16(b, kBitsAt, 7); }},
      {"JPEG inside", [](Bytes& b) { PutLe32(b, kCompressionAt, kBiJpeg); }},
      {"PNG inside", [](Bytes& b) { PutLe32(b, kCompressionAt, kBiPng); }},
      {"alpha bitfields", [](Bytes& b) { PutLe32(b, kCompressionAt, 6); }},
      {"bitfields at 24 bits", [](Bytes& b) { PutLe32(b, kCompressionAt, kBiBitfields); }},
      {"RLE8 at 24 bits", [](Bytes& b) { PutLe32(b, kCompressionAt, kBiRle8); }},
      {"pixels past the end", [](Bytes& b) { PutLe32(b, kOffBitsAt, b.size() + 1); }},
      {"pixels inside the header", [](Bytes& b) { PutLe32(b, kOffBitsAt, 20); }},
      {"last row cut", [](Bytes& b) { b.resize(b.size() - 2); }},
      {"no pixels", [](Bytes& b) { b.resize(54); }},
      {"core header at 16 bits", [](Bytes& b) { b = CoreHeaderAt16Bits(); }},
      {"RLE top-down", [](Bytes& b) { PutLe32(b, kHeightAt, -4); }, true},
      {"RLE4 at 8 bits", [](Bytes& b) { PutLe32(b, kCompressionAt, kBiRle4); }, true},
      {"RLE without its end", [](Bytes& b) { b.resize(b.size() - 2); }, true},
      {"RLE cut in an absolute run", [](Bytes& b) { b.resize(b.size() - 5); }, true},
      {"RLE cut in a delta", [](Bytes& b) { b.resize(b.size() - 17); }, true},
  };
  BmpForm form;
  const Bytes plain = WriteBmp(form, 5, 3, PackRows(form, Pattern(kEight)));
  const Bytes rle = Rle(kBiRle8, 6, 4, kRle8Stream);
  // Both base files must decode while whole, or the failures below would prove nothing about the
  // damage.
  ASSERT_TRUE(DecodeBmp(plain));
  ASSERT_TRUE(DecodeBmp(rle));
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes file = c.rle ? rle : plain;
    c.spoil(file);
    EXPECT_EQ(DecodeBmp(file), nullptr);
  }
  // An 8-bit file, kept as its indices when whole: rows of 5 bytes padded to 8.
  BmpForm eight{40, 8, kBiRgb, false, {}, kEight, 0};
  const Bytes indexed = WriteBmp(eight, 5, 3, PackRows(eight, Pattern(kEight)));
  ASSERT_TRUE(platform::DecodeBmpKeepingIndices(indexed));
  // Cutting four bytes takes the three padding bytes of the last row and one of its pixels.
  const Damage eightBitCases[] = {
      {"not BM", [](Bytes& b) { b[0] = 'X'; }},
      {"cut in the header", [](Bytes& b) { b.resize(30); }},
      {"zero height", [](Bytes& b) { PutLe32(b, kHeightAt, 0); }},
      {"pixels past the end", [](Bytes& b) { PutLe32(b, kOffBitsAt, b.size() + 1); }},
      {"last row cut into its pixels", [](Bytes& b) { b.resize(b.size() - 4); }},
  };
  for (const Damage& c : eightBitCases) {
    SCOPED_TRACE(std::string("8 bits, ") + c.name);
    Bytes file = indexed;
    c.spoil(file);
    // A copy made before the move, to compare with what the call leaves behind.
    const Bytes spoiled = file;
    // std::move only offers the bytes; the decoder may take them when it succeeds but must leave
    // them in place when it returns null, so reading `file` afterwards is intended.
    EXPECT_EQ(platform::DecodeBmpKeepingIndices(std::move(file)), nullptr);
    // A picture refused leaves the bytes given to it: the refusal is
    // remembered by them.
    EXPECT_EQ(file, spoiled);
  }
  // So does one refused for want of room, which then decodes with room.
  platform::PictureBudget none(0);
  Bytes given = indexed;
  // Starts as the other reason, so the check passes only if the call really writes NoRoom.
  platform::PictureRefusal why = platform::PictureRefusal::Damaged;
  EXPECT_EQ(platform::DecodeBmpKeepingIndices(std::move(given), none, &why), nullptr);
  EXPECT_EQ(why, platform::PictureRefusal::NoRoom);
  EXPECT_EQ(given, indexed);
  // The same bytes are offered a second time, now without the empty budget, and must give the full
  // picture.
  EXPECT_TRUE(Holds(Shown(platform::DecodeBmpKeepingIndices(std::move(given))), Pattern(kEight)));
}

struct SizeCase {
  const char* name;
  int width, height;
  bool rle;  // an RLE picture can be tiny on disk, whatever its size
  bool decodes;
};

TEST(DecodeBmp, SizesBeyondTheLimitsFailWithoutAllocating) {
  // The pixel limit shows in two cases: 16384 x 4096 is 67,108,864 pixels and fails only for lack
  // of data, while 8192 x 8193 is one row of 8192 more and is too many. The widest and one beyond
  // it pin the side limit at 16384.
  const SizeCase cases[] = {
      {"20000 square", 20000, 20000, false, false},
      {"within the limits but no pixel data", 16384, 4096, false, false},
      {"one beyond the widest", 16385, 1, true, false},
      {"one beyond the tallest", 1, 16385, true, false},
      {"too many pixels", 8192, 8193, true, false},
      {"the widest", 16384, 1, true, true},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The RLE stream is only the end-of-bitmap pair, which completes a picture of any size, so
    // nothing but the size can make those cases fail. The others are 24-bit files with no pixel
    // bytes.
    const Bytes file =
        c.rle ? Rle(kBiRle8, c.width, c.height, {0, 1}) : WriteBmp({}, c.width, c.height, {});
    std::unique_ptr<platform::PixelSurface> s;
    // The file is built outside the probe, so that only the decoder's own allocations count.
    const std::size_t largest = LargestAllocationDuring([&] { s = DecodeBmp(file); });
    EXPECT_EQ(s != nullptr, c.decodes);
    if (!c.decodes) {
      // At four bytes a pixel, 8192 x 8193 would ask for about 268 MB. Staying below 1 MiB shows
      // that such a picture is refused before its memory is requested.
      EXPECT_LT(largest, std::size_t{1} << 20);
    }
  }
}

}  // namespace
}  // namespace tq::test
