/* The process services of the Win32 backend.
 *
 * Implements: Process::exit with ExitProcess, which ends every thread of the
 *   process wherever it is, after handing back the 1 ms timer resolution that
 *   the platform asked for at start.
 *   ExitProcess ends the other threads, the game thread among them, before
 *   the libraries are told of the exit (where the C runtime may run the
 *   destructors of static objects), so nothing is destroyed while the game
 *   draws; the game's own objects are never destroyed at all.
 * Limitations: no clean-up of our own runs; the window, the bitmaps and the
 *   sound device go back to the system with the process.
 * Dependencies: kernel32, winmm.
 */
#include "platform/win32/win32_process.h"

#include <windows.h>

#include "platform/win32/system_library.h"

namespace tq::platform {

void Win32Process::exit(int code) {
  if (auto end = Winmm().function<UINT(WINAPI*)(UINT)>("timeEndPeriod")) end(1);
  ExitProcess(static_cast<UINT>(code));
}

}  // namespace tq::platform
