/* The platform of the SDL backend, as the desktop game links it.
 *
 * Implements: ThePlatform(), one Platform made of the SDL backend's parts and
 *   the memory pixel surfaces as its Graphics.
 * Limitations: text collation is the portable one, not the desktop locale's.
 *   The parts are made once and never destroyed: the process ends through
 *   Process::exit while the window thread still uses them.
 * Dependencies: SDL2 (through the parts), the pixels library, the runtime's
 *   portable text services.
 */
#include "platform/pixels/pixel_graphics.h"
#include "platform/sdl/sdl_clock.h"
#include "platform/sdl/sdl_files.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_process.h"
#include "platform/sdl/sdl_wave.h"
#include "platform/sdl/sdl_window.h"
#include "runtime/text_services.h"

namespace tq::platform {

Platform& ThePlatform() {
  static Platform& platform = [] () -> Platform& {
    auto* keys = new SdlKeyState;
    auto* process = new SdlProcess;
    auto* files = new SdlFiles;
    return *new Platform{*new SdlClock,          *keys,
                         *new PixelGraphics,     *new SdlWindowSystem(*keys, *process),
                         *new SdlWavePlayer(*files), *files,
                         tq::PortableTextServices(), *process};
  }();
  return platform;
}

}  // namespace tq::platform
