// The device's beeps: a wave file played to its end, or a silent pause.
#pragma once

#include <cstdint>

#include "lcd/screen_observer.h"
#include "platform/platform.h"

namespace tq {

class Beeper {
 public:
  Beeper(platform::Platform& p, ScreenObserver*& observer) : p_(p), observer_(observer) {}

  // Returns when the sound has ended; tone 0 or any other value for tone 1.
  void beep(std::uint8_t tone);

  std::uint8_t SoundOn = 0;
  static constexpr std::uint32_t kSilentBeepMs = 120;

 private:
  platform::Platform& p_;
  ScreenObserver*& observer_;
};

}  // namespace tq
