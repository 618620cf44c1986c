// What the game does with its command line: --help and --version, nothing else.
#include "command_line.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/platform.h"

#ifndef TQ_VERSION
#error "TQ_VERSION must name the program's version"
#endif

namespace tq {

namespace {

// The usage text; the backend says where its system keeps the files.
std::string Usage() {
  const platform::HelpPlaces& places = platform::TheHelpPlaces();
  return std::string(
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
             "window (1) or the small one (0), then the beeps on (1, or any whole\n"
             "number that is not a multiple of 256) or silent (0). A byte-order mark\n"
             "is passed over, and UTF-16 text read as its characters. The game reads\n"
             "the first it finds of: TQ316_ini.txt in the\n") +
         places.settings +
         "Without any settings file the window is small and the beeps are silent.\n"
         "\n"
         "Files: a working directory that holds a res folder is the game's folder,\n"
         "and everything is read from there. Otherwise the pictures and beeps\n" +
         places.files;
}

}  // namespace

std::optional<int> HandleCommandLine(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      platform::ShowCommandLineText(Usage().c_str());
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      platform::ShowCommandLineText("tq316-speed " TQ_VERSION "\n");
      return 0;
    }
  }
  return std::nullopt;
}

}  // namespace tq
