// The headless backend's sound: each play recorded with its tick, lasting a set time on the clock.
#pragma once

#include <string>
#include <vector>

#include "platform/headless/headless_clock.h"
#include "platform/platform.h"

namespace tq::platform {

class HeadlessWave final : public WavePlayer {
 public:
  // With no device every play fails at once, as a real backend's does.
  HeadlessWave(HeadlessClock& clock, Files& files, std::uint32_t length, bool device)
      : clock_(clock), files_(files), length_(length), device_(device) {}

  bool play(const std::string& programPath) override;

  struct Play {
    Tick tick;
    std::string path;
  };
  const std::vector<Play>& plays() const { return plays_; }

 private:
  HeadlessClock& clock_;
  Files& files_;
  std::uint32_t length_;
  bool device_;
  std::vector<Play> plays_;
};

}  // namespace tq::platform
