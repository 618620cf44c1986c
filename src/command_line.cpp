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
    "Playing: the title screen waits five seconds, or for any key. Each deal\n"
    "shows LEVEL and GAME START; a wait message flashes up for an instant, the\n"
    "cards are dealt and a countdown 3, 2, 1 turns up the two centre piles.\n"
    "Counting the 20 columns from 1 at the left, the computer's four open cards\n"
    "are in columns 11 to 14 of the top two rows, the piles in columns 16 and\n"
    "19, and your four open cards in columns 16 to 19 of the bottom two rows.\n"
    "The keys 1 to 4 (or the number pad) play your open card 1 to 4, from the\n"
    "left, onto a pile whose rank is next to it (ace and king are neighbours);\n"
    "a card that fits no pile gives the computer its move at once. The computer\n"
    "plays every 4.5 s at level 1, down to every 0.5 s at level 5. When neither\n"
    "side can play, a countdown turns up two new centre cards; when only you\n"
    "can, the game waits for you, with no countdown. Play out your four open\n"
    "cards to win the deal: a win scores the cards the computer still holds (in\n"
    "its deck and open), a loss minus the cards you still hold; when both decks\n"
    "are used up, the score is the difference of the open cards. Win to go on,\n"
    "five levels; then GAME OVER with the TOTAL SCORE, and any key leads back\n"
    "to the title screen. Close the window to quit.\n"
    "\n"
    "Settings: TQ316_ini.txt holds two numbers, for example 1,1: the large\n"
    "window (1) or the small one (0), then the beeps on (any number but 0) or\n"
    "silent (0). The game reads the first it finds of: TQ316_ini.txt in the\n"
#ifdef _WIN32
    "working directory; %APPDATA%\\tq316-speed\\TQ316_ini.txt; the installed\n"
    "default beside tq316-speed.exe, 0,1 (the small window, with sound).\n"
#else
    "working directory; $XDG_CONFIG_HOME/tq316-speed/TQ316_ini.txt (by default\n"
    "~/.config/tq316-speed); the installed default beside the pictures, 0,1\n"
    "(the small window, with sound).\n"
#endif
    "Without any settings file the window is small and the beeps are silent.\n"
    "\n"
#ifdef _WIN32
    "Files: a working directory that holds a res folder is the game's folder,\n"
    "and everything is read from there. Otherwise the pictures and beeps\n"
    "(res\\chr, res\\sound) come from the folder of tq316-speed.exe.\n";
#else
    "Files: a working directory that holds a res folder is the game's folder,\n"
    "and everything is read from there. Otherwise the pictures and beeps\n"
    "(res/chr, res/sound) come from the executable's folder, else from\n"
    "../share/tq316-speed beside it (an installed game).\n";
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
