// The game's pseudo-random source: a 32-bit linear congruential generator.
#pragma once

#include <cstdint>

namespace tq {

struct RandomSource {
  // The whole state; 1 until start-up seeds it from the clock.
  std::uint32_t RandomSeed = 1;

  // 0..32767; one step of the generator.
  int RandomDraw();
  // A multiple of 0.00001 in [0, 0.99999]; two steps. Deliberately not uniform:
  // it is the product of two draws, and deals depend on exactly that.
  double RandomUnit();
  // The tick count becomes the seed as it is, without mixing.
  void SeedFromClock(std::uint32_t tickCount);
};

}  // namespace tq
