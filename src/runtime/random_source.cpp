// The linear congruential generator and the draws made from it.
#include "runtime/random_source.h"

namespace tq {

int RandomSource::RandomDraw() {
  RandomSeed = RandomSeed * 1103515245u + 12345u;  // modulo 2^32 by unsigned wrap
  return static_cast<int>((RandomSeed >> 16) & 0x7FFFu);
}

double RandomSource::RandomUnit() {
  const int a = RandomDraw();
  const int b = RandomDraw();
  const int r = (a * b) % 100000;  // at most 32767 * 32767, fits 32 bits
  return r / 100000.0;
}

void RandomSource::SeedFromClock(std::uint32_t tickCount) { RandomSeed = tickCount; }

}  // namespace tq
