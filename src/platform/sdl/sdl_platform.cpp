/* The platform of the SDL backend, as the desktop game links it.
 *
 * Implements: ThePlatform(), one Platform made of the SDL backend's parts and
 *   the memory pixel surfaces as its Graphics.
 *   Making it also points libX11 at an empty compose table (XCOMPOSEFILE, when
 *   the user has not set it).
 * Limitations: text collation is the portable one, not the desktop locale's.
 *   The parts are made once and never destroyed: the process ends through
 *   Process::exit while the window thread still uses them.
 * Dependencies: SDL2 (through the parts), the pixels library, the platform
 *   layer's portable text services.
 */
#include <cstdlib>

#include "platform/pixels/pixel_graphics.h"
#include "platform/sdl/sdl_clock.h"
#include "platform/sdl/sdl_files.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_process.h"
#include "platform/sdl/sdl_wave.h"
#include "platform/sdl/sdl_window.h"
#include "platform/portable_text.h"

namespace tq::platform {

Platform& ThePlatform() {
  static Platform& platform = [] () -> Platform& {
    // The game takes no text input, so libX11 need not read the desktop's
    // compose table (half a megabyte, a character at a time, some 9 ms of the
    // start): an empty one unless the user names one. Set here, before any
    // thread starts, as the environment is not safe to change later.
    setenv("XCOMPOSEFILE", "/dev/null", 0);
    auto* keys = new SdlKeyState;
    auto* process = new SdlProcess;
    auto* files = new SdlFiles;
    return *new Platform{*new SdlClock,          *keys,
                         *new PixelGraphics,     *new SdlWindowSystem(*keys, *files, *process),
                         *new SdlWavePlayer(*files), *files,
                         PortableTextServices(),  *process};
  }();
  return platform;
}

}  // namespace tq::platform
