// The headless backend's sound: each play recorded with its tick, lasting a set time on the clock.
#include "platform/headless/headless_wave.h"

namespace tq::platform {

bool HeadlessWave::play(const std::string& programPath) {
  if (!device_) return false;
  // A wave that cannot be read cannot be played, as anywhere.
  if (!files_.readFile(programPath, 1u << 24)) return false;
  plays_.push_back({clock_.now(), programPath});
  clock_.sleep(length_);
  return true;
}

}  // namespace tq::platform
