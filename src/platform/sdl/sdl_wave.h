// Synchronous wave playback of the SDL backend.
// Limitations: no device found once means no sound for the whole run.
// Depends on: SDL2 audio, only in the .cpp file.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "platform/platform.h"

namespace tq::platform {

class SdlWavePlayer final : public WavePlayer {
 public:
  explicit SdlWavePlayer(Files& files) : files_(files) {}
  bool play(const std::string& programPath) override;

 private:
  using Samples = std::vector<std::uint8_t>;  // in the device's format
  const Samples* load(const std::string& nativePath);
  bool openDevice();

  Files& files_;  // where the waves are
  enum class Device { Untried, Open, Failed };
  std::mutex mutex_;  // one sound at a time, and the cache
  std::map<std::string, Samples> cache_;
  Device device_ = Device::Untried;
  std::uint32_t deviceId_ = 0;
  std::uint32_t bufferMs_ = 0;  // how long the device holds a buffer it was given
};

}  // namespace tq::platform
