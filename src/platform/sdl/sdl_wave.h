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
  // The wave files are read through `files`, so that SDL never opens a path itself.
  explicit SdlWavePlayer(Files& files) : files_(files) {}
  bool play(const std::string& programPath) override;

 private:
  // A wave's samples as SDL's loader gives them, in the file's own format.
  struct Wave {
    std::uint16_t format = 0;  // an SDL_AudioFormat
    std::uint8_t channels = 0;
    int rate = 0;
    std::vector<std::uint8_t> samples;
  };
  const Wave* load(const std::string& programPath);
  bool openDevice();
  bool stream(const Wave& wave);  // converts and queues it piece by piece as it plays

  Files& files_;  // where the waves are
  enum class Device { Untried, Open, Failed };
  std::mutex mutex_;  // one sound at a time, and the cache
  std::map<std::string, Wave> cache_;
  Device device_ = Device::Untried;
  std::uint32_t deviceId_ = 0;
  std::uint32_t bufferMs_ = 0;  // how long the device holds a buffer it was given
};

}  // namespace tq::platform
