// Synthesis of the short piezo beeps.
#pragma once

#include <cstdint>
#include <vector>

namespace tq::resgen {

struct BeepShape {
  double frequency = 2000;  // Hz
  double seconds = 0.1;
  double fadeSeconds = 0.005;  // linear fade at each end, against clicks
  double level = 0.45;         // peak, as a fraction of full scale
};

std::vector<std::int16_t> synthBeep(const BeepShape& shape, std::uint32_t sampleRate);

}  // namespace tq::resgen
