// A picture of at most 256 colours kept as one byte a pixel and its colour table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/pixels/picture_budget.h"
#include "platform/pixels/pixel_surface.h"
#include "platform/platform.h"

namespace tq::platform {

// Each pixel is a byte, an index into the 256 colours (0x00RRGGBB). The rows
// are kept where a bitmap file holds them, in the file's own bytes: a quarter
// of the memory of the same picture as pixels, and no copy of them (nor fresh
// pages for one) at all. A copy out of it (into a PixelSurface) looks every
// pixel up on its way.
class IndexedSurface final : public Surface {
 public:
  // Row y of w bytes starts at byte `first` + y * `step` of `file` (a step
  // back for the bottom-up rows of a bitmap); the caller has seen that every
  // row lies within it.
  IndexedSurface(int w, int h, Bytes&& file, std::size_t first, std::ptrdiff_t step);

  int width() const override { return w_; }
  int height() const override { return h_; }
  std::uint8_t* row(int y) { return first_ + static_cast<std::ptrdiff_t>(y) * step_; }
  const std::uint8_t* row(int y) const { return first_ + static_cast<std::ptrdiff_t>(y) * step_; }
  std::array<std::uint32_t, 256>& colours() { return colours_; }
  const std::array<std::uint32_t, 256>& colours() const { return colours_; }
  std::uint32_t at(int x, int y) const { return colours_[row(y)[x]]; }
  // A decoded picture holds its share of the picture budget while it lives.
  void hold(BudgetShare share) { share_ = std::move(share); }

 private:
  BudgetShare share_;  // declared first, so given back once the pixels are gone
  int w_, h_;
  Bytes file_;
  std::uint8_t* first_;
  std::ptrdiff_t step_;
  std::array<std::uint32_t, 256> colours_{};
};

// As CopyPixels, from an indexed picture: each index becomes its colour.
bool CopyPixels(const IndexedSurface& src, Rect from, PixelSurface& to, int dx, int dy);

}  // namespace tq::platform
