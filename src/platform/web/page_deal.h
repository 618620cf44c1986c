// The deal a page asks for (Module.tqDeal): the seed of the run's deals.
// Depends on: nothing.
#pragma once

#include <cstdint>
#include <optional>

namespace tq::platform {

// A whole number from 0 to 4294967295 is the seed; anything else (none, a
// fraction, out of range, not a number) is no deal, and the game seeds as usual.
std::optional<std::uint32_t> DealOfPage(double value);

}  // namespace tq::platform
