// Clipped rectangle copies between memory pixel surfaces.
#include "platform/pixels/pixel_surface.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/kit/copy_clip.h"

namespace tq::platform {

namespace {

// At least one element is asked for, so a 0 x 0 surface still owns a real block; the pixels are
// left unwritten.
std::uint32_t* NewPixels(std::size_t n) {
  return static_cast<std::uint32_t*>(::operator new(std::max<std::size_t>(n, 1) * sizeof(std::uint32_t)));
}

// calloc gives a large block as fresh pages, which the system zeroes only as
// they are first touched.
std::uint32_t* ZeroedPixels(std::size_t n) {
  void* p = std::calloc(std::max<std::size_t>(n, 1), sizeof(std::uint32_t));
  // calloc reports failure by null where operator new throws; throwing here makes both allocators
  // fail alike.
  if (p == nullptr) throw std::bad_alloc();
  return static_cast<std::uint32_t*>(p);
}

}  // namespace

// count() reads w_ and h_, so they must stay declared before px_.
PixelSurface::PixelSurface(int w, int h) : w_(w), h_(h), px_(NewPixels(count()), Free{}) {
  std::memset(px_.get(), 0, count() * sizeof(std::uint32_t));
  untouched_ = false;  // its zeroes were written
}

// Free{true} must go with calloc memory, and untouched_ keeps its default true.
PixelSurface::PixelSurface(int w, int h, FromZeroedPages)
    : w_(w), h_(h), px_(ZeroedPixels(count()), Free{true}) {}

// Unknown contents must not count as untouched, or PixelGraphics::fillBlack would skip them.
PixelSurface::PixelSurface(int w, int h, Unwritten) : w_(w), h_(h), px_(NewPixels(count()), Free{}) {
  untouched_ = false;
}

PixelSurface PixelSurface::Black(int w, int h) { return PixelSurface(w, h, FromZeroedPages{}); }

PixelSurface PixelSurface::ToBeWritten(int w, int h) { return PixelSurface(w, h, Unwritten{}); }

PixelSurface::PixelSurface(const PixelSurface& other) : w_(other.w_), h_(other.h_), px_(NewPixels(count()), Free{}) {
  std::memcpy(px_.get(), other.px_.get(), count() * sizeof(std::uint32_t));
  untouched_ = false;
}

PixelSurface& PixelSurface::operator=(const PixelSurface& other) {
  // The copy is complete before the move, so a failed allocation leaves this surface as it was;
  // the move also drops any budget share held.
  if (this != &other) *this = PixelSurface(other);
  return *this;
}

bool CopyPixels(const PixelSurface& src, Rect from, PixelSurface& to, int dx, int dy) {
  std::optional<ClippedCopy> c =
      ClipCopy(from, dx, dy, {src.width(), src.height()}, Size{to.width(), to.height()});
  if (!c) return false;
  // Clipping to nothing returns before to.row() clears untouched_.
  for (int y = 0; y < c->from.h; ++y) {
    std::memmove(to.row(c->dy + y) + c->dx, src.row(c->from.y + y) + c->from.x,
                 static_cast<std::size_t>(c->from.w) * sizeof(std::uint32_t));
  }
  return true;
}

}  // namespace tq::platform
