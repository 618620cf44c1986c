// Turning the plain window into the game's window, and reading the settings.
#pragma once

#include "host/settings_file.h"
#include "platform/platform.h"

namespace tq {

// Outer window sizes, frame and caption included, as a Windows window has them.
inline constexpr platform::Size kSmallWindow{890, 359};
inline constexpr platform::Size kLargeWindow{1290, 589};

// Title, small icon, fixed frame, then the settings file, then size and place.
// Returns the settings read.
Settings SetUpWindow(platform::Platform& p, const char* title);

}  // namespace tq
