// What --help says of the POSIX systems' places (as PosixFiles looks), and the command line's texts on stdout.
#include <cstdio>

#include "platform/platform.h"

namespace tq::platform {

const HelpPlaces& TheHelpPlaces() {
  static const HelpPlaces places{
      "working directory, unless that is the game's own folder (the executable's,\n"
      "or ../share/tq316-speed beside it); $XDG_CONFIG_HOME/tq316-speed/TQ316_ini.txt\n"
      "(by default ~/.config/tq316-speed); the installed default in the game's own\n"
      "folder, 0,1 (the small window, with sound).\n",
      "(res/chr, res/sound) come from the executable's folder, else from\n"
      "../share/tq316-speed beside it (an installed game).\n"};
  return places;
}

void ShowCommandLineText(const char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
}

}  // namespace tq::platform
