// Clipped rectangle copies between memory pixel surfaces.
#include "platform/pixels/pixel_surface.h"

#include <algorithm>
#include <cstring>

namespace tq::platform {

bool CopyPixels(const PixelSurface& src, Rect from, PixelSurface& to, int dx, int dy) {
  // Clip the source rectangle to the source, moving the destination along.
  if (from.x < 0) { dx -= from.x; from.w += from.x; from.x = 0; }
  if (from.y < 0) { dy -= from.y; from.h += from.y; from.y = 0; }
  from.w = std::min(from.w, src.width() - from.x);
  from.h = std::min(from.h, src.height() - from.y);
  // Then the destination to the destination surface.
  if (dx < 0) { from.x -= dx; from.w += dx; dx = 0; }
  if (dy < 0) { from.y -= dy; from.h += dy; dy = 0; }
  from.w = std::min(from.w, to.width() - dx);
  from.h = std::min(from.h, to.height() - dy);
  if (from.w <= 0 || from.h <= 0) return false;
  for (int y = 0; y < from.h; ++y) {
    std::memmove(to.row(dy + y) + dx, src.row(from.y + y) + from.x,
                 static_cast<std::size_t>(from.w) * sizeof(std::uint32_t));
  }
  return true;
}

}  // namespace tq::platform
