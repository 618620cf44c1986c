// The numeric primitives beyond the four arithmetic operations.
#pragma once

#include <cstdint>

namespace tq {

// The largest integer not greater than x (x must fit 32 bits).
std::int32_t FloorInt(double x);
// x - FloorInt(x): never negative, also for negative x.
double FracPart(double x);
// x * -1 for x < 0, else x itself (a negative zero stays negative).
double AbsValue(double x);
// 1, 0 or -1; a negative zero counts as 0.
int SignOf(double x);

}  // namespace tq
