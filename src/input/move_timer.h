// The one millisecond timer of the computer opponent, in wrapping 32-bit ticks.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace tq {

class MoveTimer {
 public:
  explicit MoveTimer(platform::Clock& clock) : clock_(clock) {}

  void startTimer() { timerBase = clock_.tickCount(); }
  // 1 when at least `duration` ms have passed since timerBase. A timerBase in the
  // future makes the difference wrap to a huge number, so the test succeeds.
  int timerElapsed(std::uint32_t duration) {
    return static_cast<std::uint32_t>(clock_.tickCount() - timerBase) >= duration ? 1 : 0;
  }
  void advanceTimer(std::uint32_t step) { timerBase += step; }

  std::uint32_t timerBase = 0;

 private:
  platform::Clock& clock_;
};

}  // namespace tq
