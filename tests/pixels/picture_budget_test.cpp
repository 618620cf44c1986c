// The memory budget of decoded pictures: what a file must hold for the picture
// it declares, and the room all decoded pictures of a process share.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "allocation_probe.h"
#include "bmp_writer.h"
#include "gif_writer.h"
#include "jpeg_writer.h"
#include "platform/pixels/decode/picture_decoders.h"

namespace tq::test {
namespace {

using platform::DecodeBmp;
using platform::DecodeGif;
using platform::DecodeJpeg;
using platform::kFreeCanvasPixels;
using platform::PictureBudget;
using platform::PixelSurface;

constexpr std::uint32_t R = 0xFF0000, G = 0x00FF00;
constexpr std::size_t kMiB = std::size_t{1} << 20;

// A GIF whose logical screen is w x h, its one image `imageWidth` x 1 at the top left.
Bytes ScreenGif(int w, int h, int imageWidth = 1) {
  GifForm form;
  form.screenWidth = w, form.screenHeight = h;
  form.globalColours = {R, G};
  form.width = imageWidth, form.height = 1;
  form.indices.assign(static_cast<std::size_t>(imageWidth), 1);
  return WriteGif(form);
}

// An RLE8 bitmap of w x h whose run-length data is the end-of-bitmap mark and
// `padding` bytes after it.
Bytes EmptyRle8(int w, int h, std::size_t padding = 0) {
  Bytes data = {0, 1};
  data.resize(2 + padding, 0);
  return WriteBmp({40, 8, kBiRle8, false, {}, {R, G}, 0}, w, h, data);
}

struct Outcome {
  bool decoded;
  std::size_t largest;  // the largest block asked for while decoding
};
template <typename Decode>
Outcome Decoding(Decode decode, const Bytes& file) {
  std::unique_ptr<PixelSurface> s;
  const std::size_t largest = LargestAllocationDuring([&] { s = decode(file, platform::ProcessPictureBudget(), nullptr); });
  return {s != nullptr, largest};
}

// 35 bytes that declare a 16384 x 4096 screen around a 1 x 1 image, and an RLE
// bitmap of 64 bytes of that size, would each take 256 MiB; a file must hold
// what its picture has beyond the free canvas (the image's part of the screen,
// 128 pixels per byte of runs).
TEST(PictureBudget, CanvasBeyondWhatTheFileHoldsIsRefusedBeforeAllocating) {
  const Bytes gifBomb = ScreenGif(16384, 4096), rleBomb = EmptyRle8(16384, 4096);
  EXPECT_EQ(gifBomb.size(), 35u);
  EXPECT_EQ(rleBomb.size(), 64u);
  // A 1024 x 1 image covers 1024 pixels of the screen; 8 bytes of runs describe 1024.
  const int limitRows = static_cast<int>((kFreeCanvasPixels + 1024) / 1024);
  ASSERT_EQ(1024LL * limitRows, kFreeCanvasPixels + 1024);
  struct Case {
    const char* name;
    Bytes file;
    bool isGif;
    bool decodes;
  };
  const Case cases[] = {
      {"GIF bomb", gifBomb, true, false},
      {"GIF screen just under the limit", ScreenGif(1024, limitRows - 1, 1024), true, true},
      {"GIF screen at the limit", ScreenGif(1024, limitRows, 1024), true, true},
      {"GIF screen just over the limit", ScreenGif(1024, limitRows + 1, 1024), true, false},
      {"GIF glyph 16384 x 1", ScreenGif(16384, 1), true, true},
      {"GIF glyph 64 x 64", ScreenGif(64, 64), true, true},
      {"RLE bomb", rleBomb, false, false},
      {"RLE just under the limit", EmptyRle8(1024, limitRows - 1, 6), false, true},
      {"RLE at the limit", EmptyRle8(1024, limitRows, 6), false, true},
      {"RLE just over the limit", EmptyRle8(1024, limitRows + 1, 6), false, false},
      {"RLE glyph 16384 x 1", EmptyRle8(16384, 1), false, true},
      {"RLE glyph 64 x 64", EmptyRle8(64, 64), false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome o = c.isGif ? Decoding(DecodeGif, c.file) : Decoding(DecodeBmp, c.file);
    EXPECT_EQ(o.decoded, c.decodes);
    if (!c.decodes) {
      EXPECT_LT(o.largest, kMiB);
    }
  }
}

// Huffman-coded data spends at least a bit on each 8 x 8 block: a JPEG
// beyond the free canvas with less data than that is refused before
// decompression allocates the picture.
TEST(PictureBudget, JpegDataTooShortForItsSizeIsRefusedBeforeAllocating) {
  const Bytes small = WriteJpeg(JpegColours::Grey, 16, 16, std::vector<std::uint8_t>(256, 0x40));
  // 4096 x 4096 has 512 x 512 blocks: at least 32768 bytes of data.
  const auto declaring = [&](int w, int h, std::size_t size) {
    Bytes file = small;
    SetJpegSize(file, w, h);
    file.resize(size, 0);  // past the end of the image, as padding
    return file;
  };
  const Outcome tiny = Decoding(DecodeJpeg, declaring(16384, 4096, small.size()));
  EXPECT_FALSE(tiny.decoded);
  EXPECT_LT(tiny.largest, kMiB);
  const Outcome under = Decoding(DecodeJpeg, declaring(4096, 4096, 32767));
  EXPECT_FALSE(under.decoded);
  EXPECT_LT(under.largest, kMiB);
  // With enough bytes the decoder tries, allocates, and finds the data damaged.
  const Outcome enough = Decoding(DecodeJpeg, declaring(4096, 4096, 32768));
  EXPECT_FALSE(enough.decoded);
  EXPECT_GE(enough.largest, std::size_t{4096} * 4096 * 4);
}

// Each decoded picture holds its share of the budget until it goes: its pixels
// at 4 bytes each (and, for a JPEG, its coefficients only while it decodes).
TEST(PictureBudget, PicturesShareOneBudgetAndGiveTheirShareBack) {
  const Bytes bmp = EmptyRle8(32, 32);  // 4096 bytes decoded
  const Bytes jpeg = WriteJpeg(JpegColours::Grey, 32, 32, std::vector<std::uint8_t>(1024, 0x40));
  const Bytes gif = ScreenGif(32, 32);
  for (std::uint64_t total : {8192u, 8191u}) {
    SCOPED_TRACE(total);
    PictureBudget budget(total);
    auto first = DecodeBmp(bmp, budget);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(budget.used(), 4096u);
    auto second = DecodeGif(gif, budget);
    EXPECT_EQ(second != nullptr, total == 8192) << "just fits, or one byte short";
    first.reset();
    EXPECT_NE(DecodeBmp(bmp, budget), nullptr) << "the first picture's share came back";
  }
  // A grey 32 x 32 JPEG needs 4096 bytes of pixels and, while it decodes, 2048
  // of coefficients.
  PictureBudget tight(4096 + 2048);
  auto decoded = DecodeJpeg(jpeg, tight);
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(tight.used(), 4096u);
  PictureBudget withoutWork(4096 + 2047);
  EXPECT_EQ(DecodeJpeg(jpeg, withoutWork), nullptr);
  EXPECT_EQ(withoutWork.used(), 0u);
  // A copy of a decoded picture holds no share of its own.
  {
    PixelSurface copy = *decoded;
    EXPECT_EQ(tight.used(), 4096u);
  }
  EXPECT_EQ(tight.used(), 4096u);
}

// A picture the budget has no room for costs no decoding: the budget is asked
// with the size the header declares before any row is decoded, also for a
// GIF screen beyond the free canvas, whose image is otherwise read through once
// before its surface is allocated.
TEST(PictureBudget, AskedWithTheDeclaredSizeBeforeAnyRowIsDecoded) {
  const int wide = 4096, tall = static_cast<int>(kFreeCanvasPixels / 4096) + 1;
  const Bytes uncompressed = WriteBmp({40, 8, kBiRgb, false, {}, {R, G}, 0}, 64, 64,
                                      Bytes(64 * 64, 1));
  struct Case {
    const char* name;
    std::function<std::unique_ptr<PixelSurface>(PictureBudget&)> decode;
    std::uint64_t bytes;  // what the decoded picture takes of the budget
    std::uint64_t rows;   // what it costs when it fits
  };
  const Case cases[] = {
      {"GIF", [](PictureBudget& b) { return DecodeGif(ScreenGif(64, 64, 64), b); }, 64 * 64 * 4, 1},
      {"GIF beyond the free canvas",
       [&](PictureBudget& b) { return DecodeGif(ScreenGif(wide, tall, wide), b); },
       std::uint64_t(wide) * tall * 4, 2},  // read through, then decoded
      {"BMP", [&](PictureBudget& b) { return DecodeBmp(uncompressed, b); }, 64 * 64 * 4, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PictureBudget tooSmall(c.bytes - 1), enough(c.bytes);
    std::uint64_t before = platform::DecodedRows();
    EXPECT_EQ(c.decode(tooSmall), nullptr);
    EXPECT_EQ(platform::DecodedRows() - before, 0u);
    before = platform::DecodedRows();
    EXPECT_NE(c.decode(enough), nullptr);
    EXPECT_EQ(platform::DecodedRows() - before, c.rows);
  }
}

// Pictures of w x h that decode whole and are then refused, each unlike the
// others (`n` picks their colour): RLE8 runs without their end mark, a GIF
// whose last bytes are cut, a JPEG whose data is cut before its end mark.
Bytes RleWithoutEnd(int w, int h, int n) {
  Bytes runs;
  for (int row = 0; row < h; ++row) {
    for (int x = 0; x < w; x += 255) {
      runs.insert(runs.end(), {static_cast<std::uint8_t>(std::min(255, w - x)), static_cast<std::uint8_t>(n & 1)});
    }
    runs.insert(runs.end(), {0, 0});
  }
  return WriteBmp({40, 8, kBiRle8, false, {}, {R, G}, 0}, w, h, runs);
}
Bytes CutGif(int w, int h, int n) {
  GifForm form;
  form.screenWidth = form.width = w;
  form.screenHeight = form.height = h;
  form.globalColours = {R, G};
  form.indices.assign(std::size_t(w) * h, static_cast<std::uint8_t>(n & 1));
  Bytes file = WriteGif(form);
  file.resize(file.size() - 4);
  return file;
}
Bytes CutJpeg(int w, int h, int n) {
  std::vector<std::uint8_t> grey(std::size_t(w) * h);
  for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<std::uint8_t>(i * 7 + n * 31);
  Bytes file = WriteJpeg(JpegColours::Grey, w, h, grey);
  file.erase(file.end() - 2 - 40, file.end() - 2);  // the end mark stays
  return file;
}

// Decoding that ends in a refusal (damage in the last rows) wastes its work,
// which the budget keeps spent: once that is used up, every further picture
// beyond the free work is refused for want of room before any of it is
// decoded, so that a start-up among files like these, each different, costs
// that much work at most. The work of a picture that decodes comes back at
// once, and pictures within the free work (glyphs) decode whatever was spent.
TEST(PictureBudget, TheWorkThatRefusedPicturesWasteIsBounded) {
  // Just beyond the free work, and well within it.
  constexpr int kW = 1024, kH = static_cast<int>(platform::kFreeDecodingWork / 1024) + 1;
  constexpr std::uint64_t kPixels = std::uint64_t(kW) * kH;
  const Bytes large = WriteBmp({40, 8, kBiRgb, false, {}, {R, G}, 0}, kW, kH, Bytes(kPixels, 1));
  const Bytes small = WriteBmp({40, 8, kBiRgb, false, {}, {R, G}, 0}, 64, 64, Bytes(64 * 64, 1));
  using Decode = std::function<std::unique_ptr<PixelSurface>(const Bytes&, PictureBudget&, platform::PictureRefusal*)>;
  struct Case {
    const char* name;
    std::function<Bytes(int, int, int)> damaged;
    Decode decode;
  };
  const Case cases[] = {
      {"RLE8 without its end mark", RleWithoutEnd,
       [](const Bytes& b, PictureBudget& budget, platform::PictureRefusal* why) { return DecodeBmp(b, budget, why); }},
      {"GIF cut at its end", CutGif,
       [](const Bytes& b, PictureBudget& budget, platform::PictureRefusal* why) { return DecodeGif(b, budget, why); }},
      {"JPEG cut before its end mark", CutJpeg,
       [](const Bytes& b, PictureBudget& budget, platform::PictureRefusal* why) { return DecodeJpeg(b, budget, why); }},
  };
  const auto decodings = [] { return platform::DecodedRows() + platform::JpegDecodings(); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PictureBudget budget(256 * kMiB, 2 * kPixels);
    platform::PictureRefusal why = platform::PictureRefusal::NoRoom;
    for (int n = 0; n < 2; ++n) {
      const std::uint64_t before = decodings();
      EXPECT_EQ(c.decode(c.damaged(kW, kH, n), budget, &why), nullptr);
      EXPECT_EQ(why, platform::PictureRefusal::Damaged);
      EXPECT_GT(decodings(), before) << "decoded, then refused";
    }
    EXPECT_EQ(budget.workUsed(), 2 * kPixels);
    EXPECT_EQ(budget.used(), 0u) << "their memory came back";
    const std::uint64_t before = decodings();
    EXPECT_EQ(c.decode(c.damaged(kW, kH, 2), budget, &why), nullptr);
    EXPECT_EQ(why, platform::PictureRefusal::NoRoom);
    EXPECT_EQ(DecodeBmp(large, budget, &why), nullptr);
    EXPECT_EQ(why, platform::PictureRefusal::NoRoom);
    EXPECT_EQ(decodings(), before) << "refused before any of it was decoded";
    EXPECT_NE(DecodeBmp(small, budget), nullptr) << "a glyph needs no work of the budget";
    EXPECT_EQ(c.decode(c.damaged(64, 64, 3), budget, &why), nullptr);
    EXPECT_EQ(why, platform::PictureRefusal::Damaged) << "a small damaged picture is decoded and refused";
    EXPECT_EQ(budget.workUsed(), 2 * kPixels);
  }
  PictureBudget once(256 * kMiB, kPixels);
  for (int twice = 0; twice < 2; ++twice) {
    auto decoded = DecodeBmp(large, once);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(once.workUsed(), 0u);
    // Kept as the file's own rows, it takes the same work and gives it back.
    auto kept = platform::DecodeBmpKeepingIndices(Bytes(large), once);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(once.workUsed(), 0u);
  }
  // Without that work it is refused for want of room, and its bytes are left.
  PictureBudget withoutWork(256 * kMiB, kPixels - 1);
  Bytes given = large;
  platform::PictureRefusal why = platform::PictureRefusal::Damaged;
  EXPECT_EQ(platform::DecodeBmpKeepingIndices(std::move(given), withoutWork, &why), nullptr);
  EXPECT_EQ(why, platform::PictureRefusal::NoRoom);
  EXPECT_EQ(given, large);
  EXPECT_EQ(withoutWork.used(), 0u);
}

TEST(PictureBudget, OneGibibyteOrAQuarterOfASmallerMachine) {
  constexpr std::uint64_t GiB = std::uint64_t{1} << 30;
  struct Case {
    std::uint64_t physical, addressSpace, budget;
  };
  const Case cases[] = {
      {32 * GiB, 0, GiB},           // a large machine, no address space limit
      {4 * GiB, 0, GiB},            // a quarter is exactly 1 GiB
      {2 * GiB, 0, GiB / 2},        // a small machine
      {0, 0, GiB},                  // memory unknown
      {32 * GiB, 4000000ull * 1024, 1024000000},  // ulimit -v 4000000 (KiB)
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::PictureBudgetFor(c.physical, c.addressSpace), c.budget)
        << c.physical << " " << c.addressSpace;
  }
}

}  // namespace
}  // namespace tq::test
