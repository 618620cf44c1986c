// A picture of at most 256 colours kept as one byte a pixel and its colour table.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/pixels/picture_budget.h"
#include "platform/pixels/pixel_surface.h"
#include "platform/platform.h"

namespace tq::platform {

// Each pixel is an index into the 256 colours (0x00RRGGBB); rows top to
// bottom, no padding. A quarter of the memory of the same picture as pixels,
// filled by a plain copy of a bitmap file's rows; a copy out of it (into a
// PixelSurface) looks every pixel up on its way. Made for a decoder that
// writes every row before anything reads it.
class IndexedSurface final : public Surface {
 public:
  IndexedSurface(int w, int h);

  int width() const override { return w_; }
  int height() const override { return h_; }
  std::uint8_t* row(int y) { return indices_.get() + static_cast<std::size_t>(y) * w_; }
  const std::uint8_t* row(int y) const { return indices_.get() + static_cast<std::size_t>(y) * w_; }
  std::array<std::uint32_t, 256>& colours() { return colours_; }
  const std::array<std::uint32_t, 256>& colours() const { return colours_; }
  std::uint32_t at(int x, int y) const { return colours_[row(y)[x]]; }
  // A decoded picture holds its share of the picture budget while it lives.
  void hold(BudgetShare share) { share_ = std::move(share); }

 private:
  BudgetShare share_;  // declared first, so given back once the pixels are gone
  int w_, h_;
  std::unique_ptr<std::uint8_t[]> indices_;
  std::array<std::uint32_t, 256> colours_{};
};

// As CopyPixels, from an indexed picture: each index becomes its colour.
bool CopyPixels(const IndexedSurface& src, Rect from, PixelSurface& to, int dx, int dy);

}  // namespace tq::platform
