// Whether a Wayland compositor offers what SDL's Wayland start needs, asked on a connection of our own.
// Limitations: Wayland only; libwayland-client is loaded by its usual name.
// Depends on: the dynamic loader and libwayland-client, only in the .cpp file.
#pragma once

#include <string>

namespace tq::platform {

// Empty when the compositor that WAYLAND_DISPLAY names answers and offers a
// seat, a compositor, shared memory and a window shell; otherwise why not, as
// the end of "cannot open a display: ...". A compositor that will do keeps the
// connection for good, and `socket` is set to its file descriptor, for
// watching (a killed compositor hangs up every connection at once).
std::string WaylandDisplayUnusable(int& socket);

}  // namespace tq::platform
