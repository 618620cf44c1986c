// Wave playback of the Win32 backend.
#pragma once

#include "platform/platform.h"

namespace tq::platform {

class Win32WavePlayer final : public WavePlayer {
 public:
  bool play(const std::string& programPath) override;
};

}  // namespace tq::platform
