// What the game does with its command line: --help and --version, nothing else.
#include "command_line.h"

#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

#ifndef TQ_VERSION
#error "TQ_VERSION must name the program's version"
#endif

namespace tq {

namespace {

constexpr const char* kUsage =
    "Usage: tq316-speed [--help | --version]\n"
    "\n"
    "TQ-316 SPEED: the card game Speed against the computer, on the 20 x 4\n"
    "character display of the TQ-316 pocket computer. Other arguments are ignored.\n"
    "\n"
    "Keys: any key ends the title screen and the GAME OVER screen. In a deal,\n"
    "1 to 4 (or the number pad) play your open cards 1 to 4 onto a centre pile.\n"
    "Close the window to quit.\n"
    "\n"
    "Settings: TQ316_ini.txt holds two numbers, for example 1,1: the large\n"
    "window (1) or the small one (0), then the beeps on (any number but 0) or\n"
    "silent (0). Without it the window is small and the beeps are silent.\n"
    "\n"
#ifdef _WIN32
    "Files: a working directory that holds a res folder is the game's folder,\n"
    "and everything is read from there. Otherwise the pictures and beeps\n"
    "(res\\chr, res\\sound) come from the folder of tq316-speed.exe, and\n"
    "TQ316_ini.txt from the working directory, else from beside the .exe.\n";
#else
    "Files: a working directory that holds a res folder is the game's folder,\n"
    "and everything is read from there. Otherwise the pictures and beeps\n"
    "(res/chr, res/sound) come from the executable's folder, else from\n"
    "../share/tq316-speed beside it (an installed game), and TQ316_ini.txt from\n"
    "the working directory, else from $XDG_CONFIG_HOME/tq316-speed (by default\n"
    "~/.config/tq316-speed), else the installed default beside the pictures.\n";
#endif

void Print(const char* text) {
#ifdef _WIN32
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
#endif
  std::fputs(text, stdout);
  std::fflush(stdout);
}

}  // namespace

std::optional<int> HandleCommandLine(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      Print(kUsage);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      Print("tq316-speed " TQ_VERSION "\n");
      return 0;
    }
  }
  return std::nullopt;
}

}  // namespace tq
