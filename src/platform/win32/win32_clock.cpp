/* The millisecond clock of the Win32 backend.
 *
 * Implements: Clock over GetTickCount (milliseconds since boot, 32 bits, the
 *   same wrap as the game's Tick) and Sleep.
 * Limitations: Sleep is only as fine as the system timer; the platform raises
 *   its resolution to 1 ms at start (timeBeginPeriod) so that the game's 5 ms
 *   and 10 ms pauses last about that long instead of a whole 15.6 ms tick.
 *   GetTickCount itself still advances in steps of the system tick, so
 *   sleepUnlessSet counts its sleeps of a millisecond instead of reading it.
 * Dependencies: kernel32.
 */
#include "platform/win32/win32_clock.h"

#include <windows.h>

namespace tq::platform {

Tick Win32Clock::tickCount() { return GetTickCount(); }

void Win32Clock::sleep(std::uint32_t ms) { Sleep(ms); }

void Win32Clock::sleepUnlessSet(std::uint32_t ms, const std::atomic<std::uint32_t>& word) {
  for (std::uint32_t slept = 0; slept < ms && word.load() == 0; ++slept) Sleep(1);
}

}  // namespace tq::platform
