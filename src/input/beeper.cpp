// The device's beeps: a wave file played to its end, or a silent pause.
#include "input/beeper.h"

namespace tq {

void Beeper::beep(std::uint8_t tone) {
  if (events_) events_->onBeep(tone != 0 ? 1 : 0);
  // A sound that cannot be played takes the silent pause, so the game keeps its rhythm.
  if (SoundOn == 0 || !p_.wave.play(tone != 0 ? "res\\sound\\beep1.wav" : "res\\sound\\beep0.wav")) {
    p_.clock.sleep(kSilentBeepMs);
  }
}

}  // namespace tq
