// What --help says of the Windows game's places (as Win32Files looks), and the command line's texts without a console.
#include <windows.h>

#include <cstdio>

#include "platform/platform.h"

namespace tq::platform {

const HelpPlaces& TheHelpPlaces() {
  static const HelpPlaces places{
      "working directory, unless that is the folder of tq316-speed.exe (as for the\n"
      "Start menu entry); %APPDATA%\\tq316-speed\\TQ316_ini.txt; the installed\n"
      "default beside tq316-speed.exe, 0,1 (the small window, with sound).\n",
      "(res\\chr, res\\sound) come from the folder of tq316-speed.exe.\n"};
  return places;
}

void ShowCommandLineText(const char* text) {
  // A program without a console window prints nowhere unless it borrows the
  // console of the command prompt that started it; started from a shortcut or
  // the Run box there is none, and a message box shows the text instead.
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (out == nullptr || out == INVALID_HANDLE_VALUE) {
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) {
      MessageBoxA(nullptr, text, "TQ-316 SPEED", MB_OK | MB_ICONINFORMATION);
      return;
    }
    std::freopen("CONOUT$", "w", stdout);
  }
  std::fputs(text, stdout);
  std::fflush(stdout);
}

}  // namespace tq::platform
