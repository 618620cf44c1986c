// Copies of 32-bit pixels enlarged by a whole factor, as a backend presents the
// BackBuffer on a screen of a higher pixel density: every pixel becomes a
// factor x factor square (nearest neighbour, nothing smoothed), so that a
// factor of 1 is a plain copy and each factor N is N times as large and as sharp.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/kit/copy_clip.h"

namespace tq::platform {

// Pixels in memory: `pitch` bytes from one row to the next.
struct PixelRows {
  std::uint8_t* data;
  int pitch;
  Size size;
  std::uint32_t* row(int y) const { return reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * pitch); }
};

// What a scaled copy of `from` of a picture of `src` pixels to (dx, dy) of the
// unscaled picture reads (`read`, in the source's pixels) and writes (`to`, in
// the destination's own pixels), clipped to both; nothing when nothing is left.
struct ScaledArea {
  ClippedCopy read;
  Rect to;
};
inline std::optional<ScaledArea> ScaledAreaOf(Size src, Rect from, Size dst, int dx, int dy, int factor) {
  // Clipped in the unscaled picture's units, rounding the destination up so
  // that a partly visible last pixel is still drawn, and then per pixel.
  const Size logical{(dst.w + factor - 1) / factor, (dst.h + factor - 1) / factor};
  std::optional<ClippedCopy> c = ClipCopy(from, dx, dy, src, logical);
  if (!c) return std::nullopt;
  const int x0 = c->dx * factor, y0 = c->dy * factor;
  return ScaledArea{*c, {x0, y0, std::min(c->from.w * factor, dst.w - x0), std::min(c->from.h * factor, dst.h - y0)}};
}

// Copies `from` of `src` to (dx, dy) of the unscaled picture, that is to
// (dx * factor, dy * factor) of `dst`, each pixel enlarged; clipped to both.
// Returns the rectangle of `dst` written (in its own pixels), or nothing.
inline std::optional<Rect> CopyScaled(const PixelRows& src, Rect from, const PixelRows& dst, int dx, int dy,
                                      int factor) {
  const std::optional<ScaledArea> area = ScaledAreaOf(src.size, from, dst.size, dx, dy, factor);
  if (!area) return std::nullopt;
  const Rect read = area->read.from;
  const int x0 = area->to.x, y0 = area->to.y, w = area->to.w, h = area->to.h;
  for (int y = 0; y < h; y += factor) {
    const std::uint32_t* in = src.row(read.y + y / factor) + read.x;
    std::uint32_t* out = dst.row(y0 + y) + x0;
    if (factor == 1) {
      std::memcpy(out, in, static_cast<std::size_t>(w) * 4);
    } else {
      for (int x = 0; x < w; ++x) out[x] = in[x / factor];
    }
    // The other rows of the squares are the same row again.
    for (int r = 1; r < factor && y + r < h; ++r) {
      std::memcpy(dst.row(y0 + y + r) + x0, out, static_cast<std::size_t>(w) * 4);
    }
  }
  return area->to;
}

// What CopyScaled would write from a picture of `src` pixels that are all
// black (zero), written without reading the picture.
inline std::optional<Rect> BlackScaled(Size src, Rect from, const PixelRows& dst, int dx, int dy, int factor) {
  const std::optional<ScaledArea> area = ScaledAreaOf(src, from, dst.size, dx, dy, factor);
  if (!area) return std::nullopt;
  for (int y = 0; y < area->to.h; ++y) {
    std::memset(dst.row(area->to.y + y) + area->to.x, 0, static_cast<std::size_t>(area->to.w) * 4);
  }
  return area->to;
}

}  // namespace tq::platform
