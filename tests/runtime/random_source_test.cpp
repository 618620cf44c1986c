// Tests of the random source: its exact sequence and the range of the deal's draws.
#include "runtime/random_source.h"

#include <gtest/gtest.h>

#include <cmath>

#include "runtime/numeric.h"

namespace tq {
namespace {

TEST(RandomSource, DrawsFromTheInitialSeed) {
  RandomSource r;
  for (int want : {16838, 5758, 10113, 17515, 31051, 5627}) EXPECT_EQ(r.RandomDraw(), want);
}

TEST(RandomSource, UnitsUseTwoDrawsEach) {
  RandomSource r;
  EXPECT_EQ(r.RandomUnit(), 0.53204);
  EXPECT_EQ(r.RandomUnit(), 0.29195);
  EXPECT_EQ(r.RandomUnit(), 0.23977);
}

TEST(RandomSource, SeedFromClockTakesTheTickCountWhole) {
  RandomSource r;
  r.RandomUnit();
  r.SeedFromClock(1);
  EXPECT_EQ(r.RandomDraw(), 16838);

  RandomSource a, b;
  a.SeedFromClock(0xFFFFFFFFu);
  b.SeedFromClock(0xFFFFFFFFu);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.RandomDraw(), b.RandomDraw());
}

// The deal picks one of eight with FloorInt(RandomUnit() * 8) and relies on never
// getting 8; the units are whole multiples of 0.00001.
TEST(RandomSource, UnitsStayBelowOneOnAGrid) {
  for (std::uint32_t seed : {0u, 1u, 12345u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
    SCOPED_TRACE(seed);
    RandomSource r;
    r.SeedFromClock(seed);
    for (int i = 0; i < 20000; ++i) {
      const double u = r.RandomUnit();
      ASSERT_GE(u, 0);
      ASSERT_LE(u, 0.99999);
      ASSERT_EQ(std::round(u * 100000) / 100000, u);
      const int pick = FloorInt(u * 8);
      ASSERT_GE(pick, 0);
      ASSERT_LE(pick, 7);
    }
  }
}

}  // namespace
}  // namespace tq
