// Tests of the numeric primitives.
#include "runtime/numeric.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tq {
namespace {

// Checks the rounding and sign helpers by exact equality, on negative fractions, negative zero,
// tiny magnitudes and both ends of the 32-bit range. Truncation toward zero would give -2 for
// -2.3, not -3.
TEST(FloorInt, RoundsDownAlsoForNegatives) {
  struct Case {
    double x;
    std::int32_t want;
  };
  const Case cases[] = {
      {2.7, 2},         {-2.3, -3},       {-3, -3},         {-0.5, -1},
      {0.99999, 0},     {0, 0},           {-0.0, 0},        {-1e-300, -1},
      {2147483647, 2147483647},           {-2147483648.0, -2147483647 - 1},
      {-2147483647.5, -2147483647 - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(FloorInt(c.x), c.want);
  }
}

TEST(FracPart, IsNeverNegative) {
  struct Case {
    double x, want;
  };
  // The fraction is measured up from the floor: -2.25 lies 0.75 above -3. These values are exact
  // in binary, so equality can be strict.
  const Case cases[] = {{2.5, 0.5}, {3, 0}, {-2.25, 0.75}, {-3, 0}, {-0.0, 0}, {-0.125, 0.875}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(FracPart(c.x), c.want);
  }
}

TEST(AbsValue, NegatesOnlyBelowZero) {
  EXPECT_EQ(AbsValue(-7), 7);
  EXPECT_EQ(AbsValue(7), 7);
  EXPECT_EQ(AbsValue(0), 0);
  EXPECT_EQ(AbsValue(-0.001), 0.001);
  // -0 is not below zero, so it comes back unchanged.
  EXPECT_TRUE(std::signbit(AbsValue(-0.0)));
}

TEST(SignOf, CountsNegativeZeroAsZero) {
  EXPECT_EQ(SignOf(-0.001), -1);
  EXPECT_EQ(SignOf(-1e300), -1);
  EXPECT_EQ(SignOf(0), 0);
  EXPECT_EQ(SignOf(-0.0), 0);
  EXPECT_EQ(SignOf(12), 1);
  // Narrowing to float would underflow to zero here and lose the sign.
  EXPECT_EQ(SignOf(1e-300), 1);
}

}  // namespace
}  // namespace tq
