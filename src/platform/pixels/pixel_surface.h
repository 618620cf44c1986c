// A bitmap held as plain memory pixels, shared by the headless and SDL backends.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "platform/pixels/picture_budget.h"
#include "platform/platform.h"

namespace tq::platform {

// Pixels are 0x00RRGGBB, rows top to bottom, no padding. A new surface is
// black. One made by Black() is made of the system's zeroed pages, which
// cost nothing until they are written: a screen-sized BackBuffer then costs
// only the pages that are drawn on, and filling it black before anything has
// been written costs nothing either.
class PixelSurface final : public Surface {
 public:
  PixelSurface(int w, int h);
  static PixelSurface Black(int w, int h);
  // Pixels left as the allocator gives them, for a caller that writes every
  // one before anything reads them (a decoder of a picture with no gaps):
  // no pass of zeroes over memory that is written again at once.
  static PixelSurface ToBeWritten(int w, int h);
  // A copy holds no share of the picture budget: only the picture that a
  // decoder made counts against it.
  PixelSurface(const PixelSurface& other);
  PixelSurface& operator=(const PixelSurface& other);
  PixelSurface(PixelSurface&&) noexcept = default;
  PixelSurface& operator=(PixelSurface&&) noexcept = default;

  int width() const override { return w_; }
  int height() const override { return h_; }
  std::uint32_t* row(int y) {
    untouched_ = false;
    return px_.get() + static_cast<std::size_t>(y) * w_;
  }
  const std::uint32_t* row(int y) const { return px_.get() + static_cast<std::size_t>(y) * w_; }
  std::uint32_t at(int x, int y) const { return row(y)[x]; }
  void set(int x, int y, std::uint32_t c) { row(y)[x] = c; }
  std::span<std::uint32_t> pixels() {
    untouched_ = false;
    return {px_.get(), count()};
  }
  std::span<const std::uint32_t> pixels() const { return {px_.get(), count()}; }
  // True until anything may have written a pixel: the surface is still all black.
  bool untouched() const { return untouched_; }
  // A decoded picture holds its share of the picture budget while it lives.
  void hold(BudgetShare share) { share_ = std::move(share); }

 private:
  // Pixels from operator new (where the tests' allocation probe sees them) or
  // from calloc (zeroed pages).
  struct Free {
    bool calloced = false;
    void operator()(std::uint32_t* p) const {
      if (calloced) {
        std::free(p);
      } else {
        ::operator delete(p);
      }
    }
  };
  struct FromZeroedPages {};
  struct Unwritten {};
  PixelSurface(int w, int h, FromZeroedPages);
  PixelSurface(int w, int h, Unwritten);
  std::size_t count() const { return static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_); }

  BudgetShare share_;  // declared first, so given back once the pixels are gone
  int w_, h_;
  std::unique_ptr<std::uint32_t[], Free> px_;
  bool untouched_ = true;
};

// Clips `from` against `src` and the destination rectangle at (dx, dy) against
// `to`, copies what is left, and returns false when nothing was left to copy.
bool CopyPixels(const PixelSurface& src, Rect from, PixelSurface& to, int dx, int dy);

}  // namespace tq::platform
