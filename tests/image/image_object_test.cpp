// ImageObject: loading by content, draw and capture over the BackBuffer, and the
// start-up loading of the screen's pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>

#include "image/image_object.h"
#include "lcd/image_roles.h"
#include "lcd/lcd_geometry.h"
#include "lcd/screen_images.h"
#include "support/headless_game.h"

namespace tq::test {
namespace {

using platform::Bytes;
using platform::PixelSurface;

// std::equal over two pixel spans (the browser build's library has no
// std::ranges::equal).
bool SamePixels(std::span<const std::uint32_t> a, std::span<const std::uint32_t> b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// A 24-bit bottom-up BMP of w x h in one colour.
Bytes Bmp(int w, int h, std::uint32_t rgb) {
  // Rows of a BMP are padded to whole groups of four bytes: a width of 3 needs 9 bytes and takes
  // 12, a width of 10 needs 30 and takes 32.
  const int stride = (w * 3 + 3) & ~3;
  // The 54 bytes are the 14-byte file header and the 40-byte info header, so a 3 x 2 picture makes
  // a file of 54 + 2 * 12 = 78 bytes.
  const std::uint32_t size = 54 + stride * h;
  Bytes b(size, 0);
  // Writes the low `n` bytes of `v`, lowest first, which is the byte order of BMP header fields
  // and also puts a pixel down as blue, green, red.
  auto put = [&](std::size_t at, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  b[0] = 'B', b[1] = 'M';
  put(2, size, 4), put(10, 54, 4), put(14, 40, 4), put(18, w, 4), put(22, h, 4);
  // One plane and 24 bits. The fields not written stay zero, and a compression of zero means plain
  // uncompressed rows.
  put(26, 1, 2), put(28, 24, 2);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) put(54 + y * stride + x * 3, rgb, 3);
  }
  return b;
}

// The argument becomes a std::string first, so a literal with a zero byte inside ends in front of
// that byte.
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(PictureKind, ByTheFirstBytesOnly) {
  struct Case {
    Bytes bytes;
    PictureKind kind;
  };
  // The signature must be whole and in the right case: a lone "B" and a lower-case "bm" give None,
  // as does a file of no bytes at all.
  const Case cases[] = {
      {Text("BM"), PictureKind::Bmp},
      {Text("GIF89a"), PictureKind::Gif},
      {{0xFF, 0xD8, 0xFF}, PictureKind::Jpeg},
      {{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, PictureKind::None},  // no kind the game reads
      {Text("B"), PictureKind::None},
      {Text("bm"), PictureKind::None},
      {{}, PictureKind::None},
  };
  for (const auto& c : cases) EXPECT_EQ(DetectPictureKind(c.bytes), c.kind);
}

class ImageTest : public ::testing::Test {
 protected:
  // StartUp has to run before any test body, since object() and backBuffer() both go through the
  // host that it sets up.
  ImageTest() {
    game.hp.run([&] { game.internals.StartUp(); });
  }
  // A fresh object bound to the program's window.
  ImageObject object() {
    ImageObject o(game.hp.platform(), game.internals.host());
    return o;
  }
  PixelSurface backBuffer() {
    PixelSurface copy(0, 0);
    // The surface is assigned to a local inside the callback, so that a test can hold on to the
    // picture after the callback returns and compare it with a later one. The cast relies on the
    // headless back buffer being a PixelSurface.
    game.internals.host().withBackBuffer([&](platform::Surface* s) { copy = static_cast<PixelSurface&>(*s); });
    return copy;
  }
  HeadlessGame game;
};

TEST_F(ImageTest, LoadsByContentWhateverTheName) {
  struct Case {
    const char* name;
    Bytes content;
    int loaded;
  };
  // 54 header bytes and 8 rows of 24 make 246 bytes. The truncated case keeps 60 of them: complete
  // headers, but only two pixels.
  const Bytes whole = Bmp(8, 8, 1);
  const Case cases[] = {
      {"pic.g_", Bmp(3, 2, 0x123456), 1},
      {"pic.png", Bmp(3, 2, 0x123456), 1},
      {"pic.bmp", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0}, 0},
      {"pic.gif", Text("GIF89a damaged"), 0},
      {"pic.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0}, 0},
      {"pic.txt", Text("plain text"), 0},
      {"truncated.g_", Bytes(whole.begin(), whole.begin() + 60), 0},
  };
  for (const auto& c : cases) {
    game.hp.replaceFile(c.name, c.content);
    // A new object for each case, so that a bitmap left by one load cannot pass for the result of
    // the next.
    ImageObject o = object();
    EXPECT_EQ(o.load(c.name), c.loaded) << c.name;
    EXPECT_EQ(o.bitmap() != nullptr, c.loaded == 1) << c.name;
    if (c.loaded) {
      EXPECT_EQ(o.bitmap()->width(), 3);
      EXPECT_EQ(o.bitmap()->height(), 2);
    }
  }
}

TEST_F(ImageTest, AFailedLoadEmptiesTheObjectAMissingFileKeepsIt) {
  game.hp.replaceFile("good.g_", Bmp(4, 4, 0xABCDEF));
  game.hp.replaceFile("damaged.g_", Text("GIF87a\x01\x00"));
  ImageObject o = object();
  ASSERT_EQ(o.load("good.g_"), 1);
  // A name with no file behind it leaves both the bitmap and the kind of the earlier load, whereas
  // a file that is found but cannot be decoded clears both.
  EXPECT_EQ(o.load("no such file"), 0);
  EXPECT_NE(o.bitmap(), nullptr);
  EXPECT_EQ(o.kind(), PictureKind::Bmp);
  EXPECT_EQ(o.load("damaged.g_"), 0);
  EXPECT_EQ(o.bitmap(), nullptr);
  EXPECT_EQ(o.kind(), PictureKind::None);
  // A capture, then a failed load: empty again.
  o.bindToWindow();
  o.capture(0, 0, 5, 5);
  EXPECT_NE(o.bitmap(), nullptr);
  EXPECT_EQ(o.load("damaged.g_"), 0);
  EXPECT_EQ(o.bitmap(), nullptr);
}

TEST_F(ImageTest, DrawOfAnEmptyObjectChangesNothing) {
  ImageObject o = object();
  o.bindToWindow();
  // Taken before the draw, as the comparison needs the pixels from before it.
  PixelSurface before = backBuffer();
  EXPECT_EQ(o.draw(200, 100), 0);
  EXPECT_TRUE(SamePixels(backBuffer().pixels(), before.pixels()));
}

TEST_F(ImageTest, DrawReachesBackBufferAndWindowAndCaptureDrawIsANoOp) {
  game.hp.replaceFile("red.g_", Bmp(10, 6, 0xFF0000));
  ImageObject o = object();
  ASSERT_EQ(o.load("red.g_"), 1);
  o.bindToWindow();
  EXPECT_NE(o.draw(300, 40), 0);
  PixelSurface bb = backBuffer();
  // A 10 x 6 picture at (300, 40) covers x 300 to 309 and y 40 to 45. The probes are its first
  // pixel, its last pixel and the one just right of the last.
  EXPECT_EQ(bb.at(300, 40), 0xFF0000u);
  EXPECT_EQ(bb.at(309, 45), 0xFF0000u);
  EXPECT_NE(bb.at(310, 45), 0xFF0000u);
  EXPECT_EQ(game.hp.windowPixels().at(305, 42), 0xFF0000u);

  ImageObject c = object();
  c.bindToWindow();
  // The captured area, x 290 to 389 and y 30 to 79, holds the red picture and some of its
  // surroundings. Drawn back at its own corner, it must leave every pixel of the buffer as it was.
  c.capture(290, 30, 100, 50);
  EXPECT_NE(c.draw(290, 30), 0);
  EXPECT_TRUE(SamePixels(backBuffer().pixels(), bb.pixels()));
}

TEST_F(ImageTest, APaintRestoresTheWindowFromTheBackBuffer) {
  // Pixels that reached only the BackBuffer (as while the window was covered)
  // reach the window with the next paint.
  game.hp.replaceFile("blue.g_", Bmp(8, 8, 0x0000FF));
  ImageObject o = object();
  ASSERT_EQ(o.load("blue.g_"), 1);
  const platform::Surface& blue = *o.bitmap();
  // Copies straight into the buffer instead of calling draw, which would reach the window as well.
  game.internals.host().withBackBuffer([&](platform::Surface* s) {
    ASSERT_TRUE(game.hp.platform().graphics.copy(blue, {0, 0, 8, 8}, *s, 500, 20));
  });
  EXPECT_NE(game.hp.windowPixels().at(503, 23), 0x0000FFu);
  // The paint is set for one tick ahead, and the sleep of two ticks then carries the clock past
  // it.
  game.hp.paintAt(game.hp.now() + 1);
  game.hp.run([&] { game.hp.platform().clock.sleep(2); });
  EXPECT_TRUE(SamePixels(game.hp.windowPixels().pixels(), backBuffer().pixels()));
}

TEST(ScreenImages, GlyphPaths) {
  EXPECT_EQ(GlyphPath(7), "res\\chr\\c007.g_");
  EXPECT_EQ(GlyphPath(65), "res\\chr\\c065.g_");
  EXPECT_EQ(GlyphPath(255), "res\\chr\\c255.g_");
  EXPECT_EQ(GlyphPath(0), "res\\chr\\c000.g_");
}

TEST(ScreenImages, AMissingGlyphLeavesItsCellAndTheCursorStillMoves) {
  HeadlessGame game;
  // The file must be gone before StartUp, which loads the pictures. 65 is the code of 'A'.
  game.hp.replaceFile(GlyphPath(65), std::nullopt);
  game.hp.run([&] {
    game.internals.StartUp();
    // The first text fills columns 0 to 2. Printing "XAY" over it replaces the outer two, the
    // middle B stays because 'A' has no picture, and the cursor still ends at column 3.
    game.internals.screen().print("BBB", false);
    game.internals.screen().locate(0, 0);
    game.internals.screen().print("XAY", false);
  });
  EXPECT_EQ(game.row(0).substr(0, 4), "XBY ");
  EXPECT_EQ(game.internals.screen().column(), 3);
}

TEST(ScreenImages, AMissingPanelMakesClearOnlyHomeTheCursor) {
  HeadlessGame game;
  game.hp.replaceFile("res\\chr\\c256.g_", std::nullopt);
  game.hp.run([&] {
    game.internals.StartUp();
    // Away from the origin, so that the cursor's return to (0, 0) can be seen; the text left in
    // row 2 shows that nothing was wiped.
    game.internals.screen().locate(3, 2);
    game.internals.screen().print("HI", false);
    game.internals.screen().clear();
    EXPECT_EQ(game.internals.screen().column(), 0);
    EXPECT_EQ(game.internals.screen().row(), 0);
  });
  EXPECT_EQ(game.row(2).substr(3, 2), "HI");
}

TEST(ScreenImages, AllPicturesLoadAndAreBound) {
  HeadlessGame game;
  game.hp.run([&] { game.internals.StartUp(); });
  const auto& images = game.internals.images();
  ASSERT_EQ(images.size(), 260u);
  // Slots 0 to 257 are checked; the last two of the 260 are left out of this loop.
  for (int i = 0; i <= 257; ++i) {
    EXPECT_NE(images[i].bitmap(), nullptr) << i;
    EXPECT_TRUE(images[i].bound()) << i;
  }
  EXPECT_EQ(images[kBlankRow].bitmap()->width(), 640);
  EXPECT_EQ(images[kBlankRow].bitmap()->height(), 32);
  EXPECT_GE(images[kBlankLcd].bitmap()->width(), 648);
  EXPECT_GE(images[kBlankLcd].bitmap()->height(), 136);
}

}  // namespace
}  // namespace tq::test
