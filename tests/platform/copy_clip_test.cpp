// The clipping of rectangle copies that every backend applies.
#include "platform/kit/copy_clip.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <utility>

namespace tq::platform {
namespace {

using Moves = std::set<std::pair<int, int>>;  // (source position, destination position)

// What a copy of the run [from, from + n) to `to` really moves along one axis:
// the pixels inside the source that land inside the destination, if any.
Moves PixelsMoved(int from, int n, int to, int srcLen, std::optional<int> dstLen) {
  Moves moved;
  for (int i = 0; i < n; ++i) {
    int s = from + i, d = to + i;
    if (s < 0 || s >= srcLen) continue;
    if (dstLen && (d < 0 || d >= *dstLen)) continue;
    moved.insert({s, d});
  }
  return moved;
}

Moves RunOf(int from, int n, int to) {
  Moves moved;
  for (int i = 0; i < n; ++i) moved.insert({from + i, to + i});
  return moved;
}

// Every placement of a short run against a 4-pixel source and a 5-pixel
// destination, or the window (clipped by GDI, so only the source is): the
// clipped copy moves exactly the pixels that the plain copy would have moved
// inside both, on either axis, and is absent when there are none.
TEST(CopyClip, MovesExactlyThePixelsInsideBothSurfaces) {
  const int srcLen = 4;
  for (std::optional<int> dstLen : {std::optional<int>(5), std::optional<int>()}) {
    for (int from = -6; from <= 6; ++from) {
      for (int n = -1; n <= 9; ++n) {
        for (int to = -7; to <= 7; ++to) {
          SCOPED_TRACE(testing::Message() << "run " << from << "+" << n << " to " << to
                                          << (dstLen ? " into 5 pixels" : " into the window"));
          const Moves want = PixelsMoved(from, n, to, srcLen, dstLen);
          std::optional<Size> dstX, dstY;
          if (dstLen) {
            dstX = Size{*dstLen, 3};
            dstY = Size{3, *dstLen};
          }

          auto x = ClipCopy({from, 1, n, 1}, to, 1, {srcLen, 3}, dstX);
          EXPECT_EQ(x.has_value(), !want.empty());
          if (x) {
            EXPECT_EQ(RunOf(x->from.x, x->from.w, x->dx), want);
            EXPECT_EQ(x->from.y, 1);  // the other axis is left alone
            EXPECT_EQ(x->from.h, 1);
            EXPECT_EQ(x->dy, 1);
          }

          auto y = ClipCopy({1, from, 1, n}, 1, to, {3, srcLen}, dstY);
          EXPECT_EQ(y.has_value(), !want.empty());
          if (y) {
            EXPECT_EQ(RunOf(y->from.y, y->from.h, y->dy), want);
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace tq::platform
