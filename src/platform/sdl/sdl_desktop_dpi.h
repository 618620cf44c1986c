// The pixel density the desktop asks windows to be drawn at, where SDL cannot tell it.
// Limitations: X11 only (Xft.dpi); elsewhere 0. Depends on: SDL2, libX11 as SDL loaded it.
#pragma once

struct SDL_Window;

namespace tq::platform {

// The X resource Xft.dpi of the window's display (what X11 desktops set for
// their scale: 192 at 200 %), or 0 when there is none.
float DesktopDpi(SDL_Window* window);

}  // namespace tq::platform
