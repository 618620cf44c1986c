/* The pixel density the desktop asks windows to be drawn at, where SDL cannot tell it.
 *
 * Implements: DesktopDpi, from the X resource Xft.dpi of the window's display:
 *   X11 desktops set it to 96 times their scale for every program (SDL 2's
 *   own DPI comes from the monitor's physical size, which says nothing of the
 *   desktop's scale and which many X servers do not report at all).
 * Limitations: X11 only; the resource is read through the libX11 that SDL has
 *   loaded, so it is 0 when SDL uses another library or another system.
 * Dependencies: SDL2 (the window's system information), the dynamic loader.
 */
#include "platform/sdl/sdl_desktop_dpi.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <cstdlib>

namespace tq::platform {

namespace {

using GetDefault = char* (*)(void* display, const char* program, const char* option);

}  // namespace

float DesktopDpi(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (x11 == nullptr) return 0;
  float dpi = 0;
  if (auto get = reinterpret_cast<GetDefault>(dlsym(x11, "XGetDefault"))) {
    if (const char* value = get(info.info.x11.display, "Xft", "dpi")) dpi = std::strtof(value, nullptr);
  }
  dlclose(x11);  // only the reference taken here; SDL keeps its own
  return dpi > 0 ? dpi : 0;
}

}  // namespace tq::platform
