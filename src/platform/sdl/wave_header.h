// The checks of a wave file that come before SDL reads it: what SDL would
// allocate for its chunks, and the sample rate.
#pragma once

#include "platform/platform.h"

namespace tq::platform {

// Sample rates outside these are refused like damage: a beep at 1 Hz would
// hold the game for hours and take gigabytes once converted.
inline constexpr std::uint32_t kMinWaveRate = 1000;
inline constexpr std::uint32_t kMaxWaveRate = 384000;

// True for a RIFF WAVE file whose chunks, up to and including its data chunk,
// all lie within the file, whose format chunk comes first and names at least
// one channel and a rate from kMinWaveRate to kMaxWaveRate.
bool WaveHeaderFitsItsFile(const Bytes& file);

}  // namespace tq::platform
