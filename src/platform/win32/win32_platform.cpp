/* The platform of the Win32 backend, as the Windows game links it.
 *
 * Implements: ThePlatform(), one Platform made of the Win32 parts. Making it
 *   also raises the system timer resolution to 1 ms (given back by
 *   Process::exit), from winmm opened on a thread of its own. Its text
 *   services are the system's collation and upper-casing; the friend game's
 *   link is the kit's BeastLink, over Winsock.
 * Limitations: the parts are made once and never destroyed: the process ends
 *   through ExitProcess while the window thread still uses them.
 * Dependencies: the backend's parts, the kit's Beast link (ws2_32).
 */
#include "platform/kit/beast_link.h"
#include "platform/win32/system_library.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_graphics.h"
#include "platform/win32/win32_keys.h"
#include "platform/win32/win32_process.h"
#include "platform/win32/win32_text.h"
#include "platform/win32/win32_wave.h"
#include "platform/win32/win32_window.h"

namespace tq::platform {

Platform& ThePlatform() {
  static Platform& platform = []() -> Platform& {
    OpenWinmmInBackground();
    auto* process = new Win32Process;
    auto* keys = new Win32KeyState;
    auto* files = new Win32Files;
    auto* window = new Win32WindowSystem(*process, *keys, *files);
    auto* text = new Win32TextServices;
    return *new Platform{*new Win32Clock,           *keys, *new Win32Graphics(*window),
                         *window,                   *new Win32WavePlayer(*files), *files,
                         *text,                     *process,
                         *new BeastLink};
  }();
  return platform;
}

}  // namespace tq::platform
