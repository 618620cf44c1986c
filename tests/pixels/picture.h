// Expected pictures for the decoder tests, and the check of a decoded surface.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/pixels/pixel_surface.h"

namespace tq::test {

// An expected pixel that may be anything.
constexpr std::uint32_t kAnyColour = 0xFFFFFFFF;

// 0x00RRGGBB, rows top to bottom, as the decoders give them.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// Exact, or within `tolerance` on every channel.
inline ::testing::AssertionResult Holds(const std::unique_ptr<platform::PixelSurface>& s,
                                        const Picture& expected, int tolerance = 0) {
  if (!s) return ::testing::AssertionFailure() << "nothing decoded";
  if (s->width() != expected.width || s->height() != expected.height) {
    return ::testing::AssertionFailure()
           << "size " << s->width() << "x" << s->height() << ", expected " << expected.width << "x"
           << expected.height;
  }
  for (int y = 0; y < expected.height; ++y) {
    for (int x = 0; x < expected.width; ++x) {
      const std::uint32_t got = s->at(x, y);
      const std::uint32_t want = expected.pixels[static_cast<std::size_t>(y) * expected.width + x];
      if (want == kAnyColour) continue;
      for (int shift = 0; shift <= 16; shift += 8) {
        const int d =
            static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF);
        if (got > 0xFFFFFF || d > tolerance || d < -tolerance) {
          char text[96];
          std::snprintf(text, sizeof text, "pixel (%d,%d) is %06X, expected %06X", x, y,
                        static_cast<unsigned>(got), static_cast<unsigned>(want));
          return ::testing::AssertionFailure() << text;
        }
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace tq::test
