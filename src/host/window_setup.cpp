// Turning the plain window into the game's window, and reading the settings.
#include "host/window_setup.h"

namespace tq {

platform::Size OuterSizeOf(const Settings& s) { return s.LargeWindow == 1 ? kLargeWindow : kSmallWindow; }

platform::Size ExpectedOuterSize(platform::Files& files) {
  return OuterSizeOf(ReadSettings(files.open(kSettingsFileName).get()));
}

Settings SetUpWindow(platform::Platform& p, const char* title) {
  p.window.setTitle(title);
  p.window.setSmallIcon();
  p.window.setFixedFrame();
  Settings s = ReadSettings(p.files.open(kSettingsFileName).get());
  const platform::Size outer = OuterSizeOf(s);
  p.window.placeTopLeft(outer.w, outer.h);
  return s;
}

}  // namespace tq
