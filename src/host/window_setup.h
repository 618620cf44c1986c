// Turning the plain window into the game's window, and reading the settings.
#pragma once

#include "host/settings_file.h"
#include "platform/platform.h"

namespace tq {

// Outer window sizes, frame and caption included, as a Windows window has them.
inline constexpr platform::Size kSmallWindow{890, 359};
inline constexpr platform::Size kLargeWindow{1290, 589};

// The outer size of the window with these settings.
platform::Size OuterSizeOf(const Settings& s);

// The outer size that SetUpWindow will give the window, from the settings
// file as it is now: for a backend that makes its window at that size rather
// than change it moments later.
platform::Size ExpectedOuterSize(platform::Files& files);

// Title, small icon, fixed frame, then the settings file, then size and place.
// Returns the settings read.
Settings SetUpWindow(platform::Platform& p, const char* title);

}  // namespace tq
