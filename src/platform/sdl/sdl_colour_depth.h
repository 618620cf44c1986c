// Why SDL has no window surface for an X screen of a colour depth it cannot draw in.
// Limitations: X11 only. Depends on: SDL2 and libX11 (loaded by the dynamic loader), only in the .cpp file.
#pragma once

#include <string>

struct SDL_Window;

namespace tq::platform {

// For a window on an X screen whose depth SDL's window surface cannot take
// (8-bit colour from a palette, 30-bit deep colour: SDL says only "Unknown
// window pixel format"), the end of "cannot open a display: ..." that says
// what the player can do; empty otherwise.
std::string UnusableColourDepth(SDL_Window* window);

}  // namespace tq::platform
