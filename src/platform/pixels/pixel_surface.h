// A bitmap held as plain memory pixels, shared by the headless and SDL backends.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pixels/picture_budget.h"
#include "platform/platform.h"

namespace tq::platform {

// Pixels are 0x00RRGGBB, rows top to bottom, no padding.
class PixelSurface final : public Surface {
 public:
  PixelSurface(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h, 0) {}
  int width() const override { return w_; }
  int height() const override { return h_; }
  std::uint32_t* row(int y) { return px_.data() + static_cast<std::size_t>(y) * w_; }
  const std::uint32_t* row(int y) const { return px_.data() + static_cast<std::size_t>(y) * w_; }
  std::uint32_t at(int x, int y) const { return row(y)[x]; }
  void set(int x, int y, std::uint32_t c) { row(y)[x] = c; }
  std::vector<std::uint32_t>& pixels() { return px_; }
  const std::vector<std::uint32_t>& pixels() const { return px_; }
  // A decoded picture holds its share of the picture budget while it lives.
  void hold(BudgetShare share) { share_ = std::move(share); }

 private:
  BudgetShare share_;  // declared first, so given back once the pixels are gone
  int w_, h_;
  std::vector<std::uint32_t> px_;
};

// Clips `from` against `src` and the destination rectangle at (dx, dy) against
// `to`, copies what is left, and returns false when nothing was left to copy.
bool CopyPixels(const PixelSurface& src, Rect from, PixelSurface& to, int dx, int dy);

}  // namespace tq::platform
