// Enlarged copies as the backends present the BackBuffer at a whole factor:
// every source pixel becomes a square, a glyph's rectangle stays a small
// update, and the window's edge clips; a black picture's the same, unread.
#include <gtest/gtest.h>

#include <vector>

#include "platform/kit/scaled_copy.h"

namespace tq::platform {
namespace {

struct Pixels {
  Pixels(int w, int h, std::uint32_t fill) : size{w, h}, data(static_cast<std::size_t>(w) * h, fill) {}
  PixelRows rows() { return {reinterpret_cast<std::uint8_t*>(data.data()), size.w * 4, size}; }
  std::uint32_t at(int x, int y) const { return data[static_cast<std::size_t>(y) * size.w + x]; }
  Size size;
  std::vector<std::uint32_t> data;
};

// A source whose every pixel tells where it came from.
Pixels Numbered(int w, int h) {
  Pixels p(w, h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.data[static_cast<std::size_t>(y) * w + x] = 0x010000u * y + x + 1;
  return p;
}

TEST(CopyScaled, EveryPixelBecomesASquareAndNothingElseIsTouched) {
  struct Case {
    int factor;
    Rect from;
    int dx, dy;
    Size dst;
    Rect written;  // in destination pixels
  };
  const Case cases[] = {
      {1, {0, 0, 32, 32}, 123, 86, {880, 330}, {123, 86, 32, 32}},        // the design's own size
      {2, {0, 0, 32, 32}, 123, 86, {1760, 660}, {246, 172, 64, 64}},      // a glyph at twice the size
      {3, {4, 5, 8, 6}, 10, 20, {300, 300}, {30, 60, 24, 18}},            // part of a picture
      {2, {0, 0, 32, 32}, 870, 320, {1760, 660}, {1740, 640, 20, 20}},    // clipped at the window's edge
      {3, {0, 0, 32, 32}, 290, 90, {880, 275}, {870, 270, 10, 5}},        // an edge inside a square
      {2, {0, 0, 32, 32}, -30, -31, {1760, 660}, {0, 0, 4, 2}},           // off the top-left corner
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("factor " + std::to_string(c.factor) + " at " + std::to_string(c.dx) + "," + std::to_string(c.dy));
    Pixels src = Numbered(40, 40);
    Pixels dst(c.dst.w, c.dst.h, 0xDEADBEEFu);
    const std::optional<Rect> written = CopyScaled(src.rows(), c.from, dst.rows(), c.dx, c.dy, c.factor);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->x, c.written.x);
    EXPECT_EQ(written->y, c.written.y);
    EXPECT_EQ(written->w, c.written.w);
    EXPECT_EQ(written->h, c.written.h);
    // The same rectangle made black, as a copy of a picture that is all
    // black would make it, from the picture's size alone.
    Pixels black(c.dst.w, c.dst.h, 0xDEADBEEFu);
    const std::optional<Rect> blackened = BlackScaled(src.size, c.from, black.rows(), c.dx, c.dy, c.factor);
    ASSERT_TRUE(blackened.has_value());
    EXPECT_EQ(blackened->x, c.written.x);
    EXPECT_EQ(blackened->y, c.written.y);
    EXPECT_EQ(blackened->w, c.written.w);
    EXPECT_EQ(blackened->h, c.written.h);
    int wrong = 0, wrongBlack = 0;
    for (int y = 0; y < c.dst.h; ++y) {
      for (int x = 0; x < c.dst.w; ++x) {
        const bool inside = x >= c.written.x && x < c.written.x + c.written.w && y >= c.written.y &&
                            y < c.written.y + c.written.h;
        // The source pixel that (x, y) is a part of.
        const int sx = c.from.x + x / c.factor - c.dx, sy = c.from.y + y / c.factor - c.dy;
        const std::uint32_t want = inside ? src.at(sx, sy) : 0xDEADBEEFu;
        wrong += dst.at(x, y) != want;
        wrongBlack += black.at(x, y) != (inside ? 0u : 0xDEADBEEFu);
      }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(wrongBlack, 0);
  }
}

TEST(CopyScaled, NothingLeftAfterClippingWritesNothing) {
  Pixels src = Numbered(8, 8);
  Pixels dst(20, 20, 7);
  EXPECT_FALSE(CopyScaled(src.rows(), {0, 0, 8, 8}, dst.rows(), 10, 0, 2).has_value());
  EXPECT_FALSE(CopyScaled(src.rows(), {8, 0, 4, 4}, dst.rows(), 0, 0, 2).has_value());
  EXPECT_FALSE(BlackScaled(src.size, {0, 0, 8, 8}, dst.rows(), 10, 0, 2).has_value());
  for (std::uint32_t p : dst.data) ASSERT_EQ(p, 7u);
}

}  // namespace
}  // namespace tq::platform
