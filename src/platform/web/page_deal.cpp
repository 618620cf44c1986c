// The deal a page asks for, checked before it becomes the seed.
#include "platform/web/page_deal.h"

#include <cmath>

namespace tq::platform {

std::optional<std::uint32_t> DealOfPage(double value) {
  // (NaN fails every comparison, so it is no deal either.)
  if (!(value >= 0 && value <= 4294967295.0) || std::floor(value) != value) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

}  // namespace tq::platform
