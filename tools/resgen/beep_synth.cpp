// A piezo disc sounds like a square wave through a small horn: odd harmonics
// falling off as 1/k, here cut below the Nyquist limit so nothing aliases.
#include "beep_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tq::resgen {

std::vector<std::int16_t> synthBeep(const BeepShape& shape, std::uint32_t sampleRate) {
  const auto count = static_cast<std::size_t>(shape.seconds * sampleRate + 0.5);
  const auto fade = static_cast<std::size_t>(shape.fadeSeconds * sampleRate + 0.5);
  const double limit = 0.45 * sampleRate;

  // Scale the partial sum so its peak sits at the requested level.
  double norm = 0;
  for (int k = 1; k * shape.frequency < limit; k += 2) norm += 1.0 / k;

  std::vector<std::int16_t> samples(count);
  for (std::size_t n = 0; n < count; ++n) {
    const double phase = 2 * std::numbers::pi * shape.frequency * static_cast<double>(n) / sampleRate;
    double v = 0;
    for (int k = 1; k * shape.frequency < limit; k += 2) v += std::sin(k * phase) / k;
    double gain = 1;
    if (n < fade) gain = static_cast<double>(n) / fade;
    if (count - 1 - n < fade) gain = std::min(gain, static_cast<double>(count - 1 - n) / fade);
    const double s = std::clamp(v / norm * shape.level * gain, -1.0, 1.0);
    samples[n] = static_cast<std::int16_t>(std::lround(s * 32767));
  }
  return samples;
}

}  // namespace tq::resgen
