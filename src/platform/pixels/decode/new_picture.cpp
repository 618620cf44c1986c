// The surface a decoder fills: its room in the picture budget first, then in memory.
#include <new>

#include "platform/pixels/decode/picture_decoders.h"

namespace tq::platform {

std::unique_ptr<PixelSurface> NewPicture(int w, int h, PictureBudget& budget) {
  BudgetShare share = BudgetShare::Take(budget, std::uint64_t(w) * std::uint64_t(h) * 4);
  if (!share) return nullptr;
  try {
    auto surface = std::make_unique<PixelSurface>(w, h);
    surface->hold(std::move(share));
    return surface;
  } catch (const std::bad_alloc&) {
    return nullptr;  // the system's own limit, below the budget: refused like the budget's
  }
}

}  // namespace tq::platform
