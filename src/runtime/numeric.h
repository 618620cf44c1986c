// The numeric primitives beyond the four arithmetic operations, each one step of
// double arithmetic as the game expects it. Inline: the play loop's pile tests
// call them on every poll.
#pragma once

#include <cstdint>

namespace tq {

// The largest integer not greater than x (x must fit 32 bits).
inline std::int32_t FloorInt(double x) {
  const std::int32_t t = static_cast<std::int32_t>(x);
  if (x < 0 && x < t) return t - 1;
  return t;
}

// x - FloorInt(x): never negative, also for negative x.
inline double FracPart(double x) { return x - FloorInt(x); }

// x * -1 for x < 0, else x itself (a negative zero stays negative).
inline double AbsValue(double x) { return x < 0 ? x * -1 : x; }

// 1, 0 or -1; a negative zero counts as 0.
inline int SignOf(double x) {
  if (x > 0) return 1;
  if (x == 0) return 0;
  return -1;
}

}  // namespace tq
