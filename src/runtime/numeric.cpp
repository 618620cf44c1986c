// The numeric primitives, each one step of double arithmetic as the game expects it.
#include "runtime/numeric.h"

namespace tq {

std::int32_t FloorInt(double x) {
  const std::int32_t t = static_cast<std::int32_t>(x);
  if (x < 0 && x < t) return t - 1;
  return t;
}

double FracPart(double x) { return x - FloorInt(x); }

double AbsValue(double x) { return x < 0 ? x * -1 : x; }

int SignOf(double x) {
  if (x > 0) return 1;
  if (x == 0) return 0;
  return -1;
}

}  // namespace tq
