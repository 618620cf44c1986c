// The size a picture declares, read from its headers without decoding: what
// the Win32 backend asks the budget for before the system decodes.
#include <gtest/gtest.h>

#include "bmp_writer.h"
#include "gif_writer.h"
#include "jpeg_writer.h"
#include "platform/pixels/picture_header.h"

namespace tq::test {
namespace {

using Kind = platform::Graphics::PictureKind;
using platform::DeclaredPictureSize;

// Checks the size read from picture headers against a table of small files, some well formed and
// some spoiled. The helpers build a valid GIF or JPEG first, and the test then alters single
// header fields, appends a frame or cuts bytes off. Each case names the expected size, or nullopt
// where the file must be refused.
Bytes Gif(int screenW, int screenH, int claimedW = 0, int claimedH = 0) {
  GifForm form;
  form.screenWidth = screenW, form.screenHeight = screenH;
  form.globalColours = {0x000000, 0xFFFFFF};
  form.width = 1, form.height = 1, form.indices = {1};
  form.claimedWidth = claimedW, form.claimedHeight = claimedH;
  return WriteGif(form);
}

// A second frame after the first, declaring w x h (its data: none).
Bytes WithSecondFrame(Bytes gif, int w, int h) {
  // The trailer has to go first, since the appended frame brings its own 0x3B at the end.
  gif.pop_back();  // the trailer
  // Sizes are little-endian: 16385 becomes 0x01, 0x40. After the flags come a code size of 2 and
  // an empty chain of sub-blocks.
  const Bytes frame = {0x2C, 0, 0, 0, 0, std::uint8_t(w), std::uint8_t(w >> 8), std::uint8_t(h),
                       std::uint8_t(h >> 8), 0, 2, 0, 0x3B};
  gif.insert(gif.end(), frame.begin(), frame.end());
  return gif;
}

Bytes Jpeg(int w, int h) { return WriteJpeg(JpegColours::Grey, w, h, std::vector<std::uint8_t>(w * h, 0x40)); }

TEST(DeclaredPictureSize, FromTheHeaders) {
  Bytes wideJpeg = Jpeg(8, 8);
  // One more than the 16384 width that the GIF case below accepts; only the header changes, the
  // data still codes 8 x 8.
  SetJpegSize(wideJpeg, 16385, 8);
  Bytes cutJpeg = Jpeg(8, 8);
  // Drops the two bytes of the end mark and nothing else.
  cutJpeg.resize(cutJpeg.size() - 2);
  // Seven pixels of 3 bytes take 21 bytes, and rows are padded to a multiple of 4, hence 24, or 8
  // * 3, per row.
  const Bytes bmp = WriteBmp({40, 24}, 7, 5, Bytes(8 * 5 * 3, 0));
  Bytes topDown = bmp;
  // A negative height marks rows stored top to bottom; the expected size is still a positive 5.
  PutLe32(topDown, kHeightAt, static_cast<std::uint32_t>(-5));
  struct Case {
    const char* name;
    Kind kind;
    Bytes file;
    std::optional<platform::Size> size;
  };
  // The GIF cases show that the answer is the screen's size, not a frame's, yet an oversized frame
  // anywhere refuses the file. One row more than 16384 x 4096 is already too much.
  const Case cases[] = {
      {"BMP", Kind::Bmp, bmp, platform::Size{7, 5}},
      {"BMP top-down", Kind::Bmp, topDown, platform::Size{7, 5}},
      {"BMP core header", Kind::Bmp, WriteBmp({12, 24}, 3, 2, Bytes(12 * 2, 0)), platform::Size{3, 2}},
      {"BMP cut in its header", Kind::Bmp, Bytes(bmp.begin(), bmp.begin() + 20), std::nullopt},
      {"GIF: its logical screen", Kind::Gif, Gif(640, 480), platform::Size{640, 480}},
      {"GIF: the screen of 16384 x 4096", Kind::Gif, Gif(16384, 4096), platform::Size{16384, 4096}},
      {"GIF: a screen beyond the limits", Kind::Gif, Gif(16384, 4097), std::nullopt},
      {"GIF: a first frame beyond them", Kind::Gif, Gif(8, 8, 16385, 1), std::nullopt},
      {"GIF: a later frame beyond them", Kind::Gif, WithSecondFrame(Gif(8, 8), 16385, 1), std::nullopt},
      {"GIF: a later frame within them", Kind::Gif, WithSecondFrame(Gif(8, 8), 300, 2), platform::Size{8, 8}},
      {"GIF: a later frame of no pixels", Kind::Gif, WithSecondFrame(Gif(8, 8), 0, 0), platform::Size{8, 8}},
      {"GIF: no frame", Kind::Gif, Bytes{'G', 'I', 'F', '8', '9', 'a', 8, 0, 8, 0, 0, 0, 0, 0x3B}, std::nullopt},
      {"JPEG", Kind::Jpeg, Jpeg(24, 16), platform::Size{24, 16}},
      {"JPEG beyond the limits", Kind::Jpeg, wideJpeg, std::nullopt},
      {"JPEG without its end mark", Kind::Jpeg, cutJpeg, std::nullopt},
      {"a GIF asked for as a JPEG", Kind::Jpeg, Gif(8, 8), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<platform::Size> size = DeclaredPictureSize(c.kind, c.file);
    // Must be an ASSERT: it stops the test before c.size is read when only one side holds a value.
    ASSERT_EQ(size.has_value(), c.size.has_value());
    if (size) {
      EXPECT_EQ(size->w, c.size->w);
      EXPECT_EQ(size->h, c.size->h);
    }
  }
}

}  // namespace
}  // namespace tq::test
