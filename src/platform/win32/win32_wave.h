// Wave playback of the Win32 backend.
#pragma once

#include "platform/platform.h"

namespace tq::platform {

class Win32WavePlayer final : public WavePlayer {
 public:
  explicit Win32WavePlayer(Files& files) : files_(files) {}
  bool play(const std::string& programPath) override;

 private:
  Files& files_;  // where the waves are
};

}  // namespace tq::platform
