// Turning the plain window into the game's window, and reading the settings.
#include "host/window_setup.h"

namespace tq {

Settings SetUpWindow(platform::Platform& p, const char* title) {
  p.window.setTitle(title);
  p.window.setSmallIcon();
  p.window.setFixedFrame();
  // The settings file is tiny; anything larger is not ours and reads as absent.
  Settings s = ParseSettings(p.files.readFile(kSettingsFileName, 1 << 20));
  platform::Size outer = s.LargeWindow == 1 ? kLargeWindow : kSmallWindow;
  p.window.placeTopLeft(outer.w, outer.h);
  return s;
}

}  // namespace tq
