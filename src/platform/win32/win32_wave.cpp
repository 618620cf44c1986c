/* Wave playback of the Win32 backend.
 *
 * Implements: WavePlayer with PlaySoundA, synchronous and with no other flag.
 *   Without SND_FILENAME or SND_NODEFAULT the name is looked up as a sound
 *   alias first, then as a file, and the system's default sound plays when
 *   neither can be; the game's beeps have always behaved that way.
 * Limitations: with no sound device PlaySoundA fails at once; play() then
 *   returns false and the game makes its silent 120 ms pause. The path is
 *   the one the backend's Files finds for the program's name.
 * Dependencies: winmm.
 */
#include "platform/win32/win32_wave.h"

#include <windows.h>
#include <mmsystem.h>

namespace tq::platform {

bool Win32WavePlayer::play(const std::string& programPath) {
  return PlaySoundA(files_.nativePath(programPath).c_str(), nullptr, SND_SYNC) != FALSE;
}

}  // namespace tq::platform
