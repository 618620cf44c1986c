// Tests of the deal a page asks for: which numbers become the seed (the seed's
// deals are the replay tool's, compared on wasm32 and natively by replay_check.sh).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/web/page_deal.h"

namespace tq::platform {
namespace {

TEST(PageDeal, AWholeNumberOfThirtyTwoBitsIsTheSeedAndNothingElseIs) {
  struct Case {
    double value;
    std::optional<std::uint32_t> seed;
  };
  const Case cases[] = {
      {0, 0u}, {1, 1u}, {20261225, 20261225u}, {2147483648.0, 2147483648u}, {4294967295.0, 4294967295u},
      {-1, std::nullopt}, {4294967296.0, std::nullopt}, {1.5, std::nullopt}, {-0.5, std::nullopt},
      {1e300, std::nullopt}, {std::nan(""), std::nullopt},
      {std::numeric_limits<double>::infinity(), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(DealOfPage(c.value), c.seed) << c.value;
}

}  // namespace
}  // namespace tq::platform
