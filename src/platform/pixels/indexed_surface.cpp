// Indexed pictures: their memory, and copies out of them through their colours.
#include "platform/pixels/indexed_surface.h"

#include <algorithm>
#include <utility>

#include "platform/kit/copy_clip.h"

namespace tq::platform {

IndexedSurface::IndexedSurface(int w, int h, Bytes&& file, std::size_t first, std::ptrdiff_t step)
    // A moved vector keeps its bytes where they are.
    : w_(w), h_(h), file_(std::move(file)), first_(file_.data() + first), step_(step) {}

bool CopyPixels(const IndexedSurface& src, Rect from, PixelSurface& to, int dx, int dy) {
  std::optional<ClippedCopy> c =
      ClipCopy(from, dx, dy, {src.width(), src.height()}, Size{to.width(), to.height()});
  if (!c) return false;
  const std::array<std::uint32_t, 256>& colours = src.colours();
  for (int y = 0; y < c->from.h; ++y) {
    const std::uint8_t* in = src.row(c->from.y + y) + c->from.x;
    std::uint32_t* out = to.row(c->dy + y) + c->dx;
    for (int x = 0; x < c->from.w; ++x) out[x] = colours[in[x]];
  }
  return true;
}

}  // namespace tq::platform
