// The millisecond clock of the SDL backend.
// Limitations: sleeps last at least the time asked. Depends on: the standard library.
#pragma once

#include "platform/platform.h"

namespace tq::platform {

class SdlClock final : public Clock {
 public:
  Tick tickCount() override;
  void sleep(std::uint32_t ms) override;
  void sleepUnlessSet(std::uint32_t ms, const std::atomic<std::uint32_t>& word) override;
};

}  // namespace tq::platform
