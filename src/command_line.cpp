// What the game does with its command line: --help and --version, and the game against a friend.
#include "command_line.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "friend/friend_address.h"
#include "platform/platform.h"

#ifndef TQ_VERSION
#error "TQ_VERSION must name the program's version"
#endif

namespace tq {

namespace {

// The usage text; the backend says where its system keeps the files.
std::string Usage() {
  // The two texts of the platform are spliced into running prose: places.settings goes on right
  // after "TQ316_ini.txt in the" and places.files after "the pictures and beeps". Each therefore
  // has to start as the rest of that sentence, and places.settings has to end its own line, since
  // the next literal starts a new sentence.
  const platform::HelpPlaces& places = platform::TheHelpPlaces();
  return std::string(
             "Usage: tq316-speed [--help | --version]\n"
             "       tq316-speed --friend [CODE | LINK] [--server URL]\n"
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
             "Against a friend: --friend makes a room on the friend game's server, shows\n"
             "its code on the display and prints its link (a line beginning http) for the\n"
             "friend, who opens it in a browser or starts the game with --friend and the\n"
             "link or the code. --server URL names the server (default " + std::string(friends::kDefaultFriendServer) + ",\n"
             "which scripts/friend-server.sh starts; https:// behind a balancer that ends\n"
             "TLS, where the game speaks it: TQ316_CA_FILE names more certificates to\n"
             "trust). The friend's cards are where the computer's are, with the other\n"
             "suits; the keys play as against the computer, but a card that fits no pile\n"
             "locks your keys for a second (LOCKED), and LATE means the friend's card was\n"
             "first. AWAY counts down the seconds the friend has to come back; OFFLINE\n"
             "those of your own connection, made again by itself meanwhile. Five deals\n"
             "make a match; then 1 plays another, 4 ends it. When the game with the\n"
             "friend ends, the title screen follows.\n"
             "\n"
             "Settings: TQ316_ini.txt holds two numbers, for example 1,1: the large\n"
             "window (1) or the small one (0), then the beeps on (1, or any whole\n"
             "number that is not a multiple of 256) or silent (0). A byte-order mark\n"
             "is passed over, and UTF-16 text read as its characters. The game reads\n"
             "the first it finds of: TQ316_ini.txt in the\n") +
         places.settings +
         "Without any settings file the window is small and the beeps are silent.\n"
         "\n"
         "Files: a working directory that holds a res folder is used as it is, and\n"
         "everything is read from there (the settings in the order above when it is\n"
         "the game's own folder). Otherwise the pictures and beeps\n" +
         places.files;
}

}  // namespace

// The first match in argument order decides, so "--version --help" prints the version. The scan
// does not know which options take a value: "--server --help" still shows the help. Index 0 is
// skipped as the program's own name.
std::optional<int> HandleCommandLine(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      platform::ShowCommandLineText(Usage().c_str());
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      // Joined by the preprocessor's pasting of neighbouring literals, so TQ_VERSION must be
      // defined with its quotes; a bare 1.2 would not compile here.
      platform::ShowCommandLineText("tq316-speed " TQ_VERSION "\n");
      return 0;
    }
  }
  // Differs from 0: a caller must test whether there is a value, because 0 means the text was
  // shown and the program is done.
  return std::nullopt;
}

// One pass gathers the options, and what depends on both of them is settled after the loop, so
// --friend and --server may come in either order. The result has three forms: both members empty
// without --friend, exitCode alone after a refusal, start alone when a friend game is to begin.
FriendCommandLine ReadFriendCommandLine(int argc, char** argv) {
  FriendCommandLine line;
  // Said where --help is said: without a console, Windows shows it in a box.
  auto refuse = [](const std::string& why) {
    platform::ShowCommandLineText(("tq316-speed: " + why + "\n").c_str());
    return FriendCommandLine{2, std::nullopt};
  };
  bool wanted = false;
  // Kept apart from start.server, which may hold the server of a link, so that the two can be
  // ranked after the loop.
  std::optional<std::string> server;
  friends::FriendStart start;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--friend") == 0) {
      wanted = true;
      // A code or a link may follow; an option may not be one.
      if (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) {
        // The increment consumes the argument, so the loop does not look at it again, and argv[i]
        // in the refusal below names the text that failed.
        const std::optional<friends::RoomChoice> room = friends::ChooseRoom(argv[++i]);
        if (!room) return refuse(std::string("not a room's code or link: ") + argv[i]);
        start.code = room->code;
        // With "--friend LINK --server URL" the link's server is stored here first and overwritten
        // after the loop; in the opposite order it is not stored at all. Either way --server wins.
        if (room->server && !server) start.server = *room->server;
      }
    } else if (std::strcmp(argv[i], "--server") == 0) {
      // Without this check a trailing --server would hand on argv[argc], which is a null pointer.
      if (i + 1 >= argc) return refuse("--server needs the server's address, e.g. " +
                                       std::string(friends::kDefaultFriendServer));
      server = friends::ServerAddress(argv[++i]);
      // Refuses at once, even when no --friend is given, so after the loop a set server is one
      // that ServerAddress accepted.
      if (!server) return refuse(std::string("not a server's address (http://host:port/ or https://...): ") + argv[i]);
    }
  }
  if (!wanted) return line;
  // The order of rank is --server, then the link's server, then the default, which fills in only
  // when neither gave one.
  if (server) start.server = *server;
  if (start.server.empty()) start.server = friends::kDefaultFriendServer;
  // Asked of the platform only then: it is made at its first use.
  if (friends::OverTls(start.server) && !platform::ThePlatform().link.speaksTls()) {
    return refuse("this game speaks no TLS, so it cannot reach " + start.server +
                  ": give the server's own http:// address");
  }
  line.start = start;
  return line;
}

}  // namespace tq
