// Turning the plain window into the game's window, and reading the settings.
#include "host/window_setup.h"

namespace tq {

Settings SetUpWindow(platform::Platform& p, const char* title) {
  p.window.setTitle(title);
  p.window.setSmallIcon();
  p.window.setFixedFrame();
  Settings s = ReadSettings(p.files.open(kSettingsFileName).get());
  platform::Size outer = s.LargeWindow == 1 ? kLargeWindow : kSmallWindow;
  p.window.placeTopLeft(outer.w, outer.h);
  return s;
}

}  // namespace tq
