// Clipping of rectangle copies, as Graphics::copy and WindowSystem::blitToWindow
// promise it, shared by every backend: the source rectangle is clipped to its
// surface, then the placed rectangle to the destination (GDI, for one, clips the
// destination but not a source that reaches past its bitmap).
#pragma once

#include <algorithm>
#include <optional>

#include "platform/platform.h"

namespace tq::platform {

// A copy of `from` in the source to (dx, dy) in the destination, clipped.
struct ClippedCopy {
  Rect from;
  int dx = 0, dy = 0;
};

// Clips `from` to the source and, when `to` is given, the placed rectangle to
// the destination; nothing when no pixel is left to copy.
inline std::optional<ClippedCopy> ClipCopy(Rect from, int dx, int dy, Size src,
                                           std::optional<Size> to) {
  if (from.x < 0) { dx -= from.x; from.w += from.x; from.x = 0; }
  if (from.y < 0) { dy -= from.y; from.h += from.y; from.y = 0; }
  from.w = std::min(from.w, src.w - from.x);
  from.h = std::min(from.h, src.h - from.y);
  if (to) {
    if (dx < 0) { from.x -= dx; from.w += dx; dx = 0; }
    if (dy < 0) { from.y -= dy; from.h += dy; dy = 0; }
    from.w = std::min(from.w, to->w - dx);
    from.h = std::min(from.h, to->h - dy);
  }
  if (from.w <= 0 || from.h <= 0) return std::nullopt;
  return ClippedCopy{from, dx, dy};
}

}  // namespace tq::platform
