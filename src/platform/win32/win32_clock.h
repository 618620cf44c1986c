// The millisecond clock of the Win32 backend.
#pragma once

#include "platform/platform.h"

namespace tq::platform {

class Win32Clock final : public Clock {
 public:
  Tick tickCount() override;
  void sleep(std::uint32_t ms) override;
  void sleepUnlessSet(std::uint32_t ms, const std::atomic<std::uint32_t>& word) override;
};

}  // namespace tq::platform
