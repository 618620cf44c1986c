// Clipped rectangle copies between memory pixel surfaces.
#include "platform/pixels/pixel_surface.h"

#include <cstring>

#include "platform/copy_clip.h"

namespace tq::platform {

bool CopyPixels(const PixelSurface& src, Rect from, PixelSurface& to, int dx, int dy) {
  std::optional<ClippedCopy> c =
      ClipCopy(from, dx, dy, {src.width(), src.height()}, Size{to.width(), to.height()});
  if (!c) return false;
  for (int y = 0; y < c->from.h; ++y) {
    std::memmove(to.row(c->dy + y) + c->dx, src.row(c->from.y + y) + c->from.x,
                 static_cast<std::size_t>(c->from.w) * sizeof(std::uint32_t));
  }
  return true;
}

}  // namespace tq::platform
