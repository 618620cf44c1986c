/* Wave playback of the Win32 backend.
 *
 * Implements: WavePlayer with PlaySoundA, synchronous and with no other flag.
 *   Without SND_FILENAME or SND_NODEFAULT the name is looked up as a sound
 *   alias first, then as a file, and the system's default sound plays when
 *   neither can be; the game's beeps have always behaved that way.
 * Limitations: with no sound device PlaySoundA fails at once; play() then
 *   returns false and the game makes its silent 120 ms pause; so it does
 *   when winmm cannot be opened. The path is the one the backend's Files
 *   finds for the program's name.
 * Dependencies: winmm, opened as the window starts (system_library.h).
 */
#include "platform/win32/win32_wave.h"

#include <windows.h>
#include <mmsystem.h>

#include "platform/win32/system_library.h"

namespace tq::platform {

bool Win32WavePlayer::play(const std::string& programPath) {
  static const auto playSound = Winmm().function<decltype(&PlaySoundA)>("PlaySoundA");
  return playSound != nullptr && playSound(files_.nativePath(programPath).c_str(), nullptr, SND_SYNC) != FALSE;
}

}  // namespace tq::platform
