// The device's beeps: a wave file played to its end, or a silent pause.
#pragma once

#include <cstdint>

#include "input/beep_events.h"
#include "platform/platform.h"

namespace tq {

class Beeper {
 public:
  explicit Beeper(platform::Platform& p) : p_(p) {}

  // Who is told of every beep; none by default.
  void setEvents(BeepEvents* events) { events_ = events; }

  // Returns when the sound has ended; tone 0 or any other value for tone 1.
  void beep(std::uint8_t tone);

  std::uint8_t SoundOn = 0;
  static constexpr std::uint32_t kSilentBeepMs = 120;

 private:
  platform::Platform& p_;
  BeepEvents* events_ = nullptr;
};

}  // namespace tq
