/* The colour depth of the X screen, for a window that SDL cannot draw in.
 *
 * Implements: UnusableColourDepth. SDL 2.26 makes a window surface only for
 *   the pixel layouts it knows (15, 16, 24 and 32 bits of true colour); on an
 *   8-bit or a 30-bit X screen it fails with "Unknown window pixel format",
 *   which names neither the cause nor the cure. The depth comes from libX11.
 * Limitations: X11 only; other systems get SDL's own words.
 * Dependencies: SDL2 (the window's system information), the dynamic loader, libX11.
 */
#include "platform/sdl/sdl_colour_depth.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <cstdlib>

namespace tq::platform {

std::string UnusableColourDepth(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (x11 == nullptr) return {};
  using ScreenOf = int (*)(void* display);
  using DepthOf = int (*)(void* display, int screen);
  auto screenOf = reinterpret_cast<ScreenOf>(dlsym(x11, "XDefaultScreen"));
  auto depthOf = reinterpret_cast<DepthOf>(dlsym(x11, "XDefaultDepth"));
  if (screenOf == nullptr || depthOf == nullptr) return {};
  const int depth = depthOf(info.info.x11.display, screenOf(info.info.x11.display));
  if (depth == 15 || depth == 16 || depth == 24 || depth == 32) return {};
  const char* name = std::getenv("DISPLAY");
  return "the X display \"" + std::string(name != nullptr ? name : "") + "\" shows " + std::to_string(depth) +
         "-bit colour, which the game cannot draw in; start it with 24-bit colour";
}

}  // namespace tq::platform
