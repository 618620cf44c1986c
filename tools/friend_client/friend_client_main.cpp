// friend_client: the game against a friend played headless by a bot over a real link, its LCD printed as it goes (end-to-end checks).
//
// Usage: friend_client --server URL [--code CODE [--token T]] [--reaction MS] [--jitter MS] [--again]
//
// Runs the whole program on the headless backend with the Beast link of the
// desktop games, against the server at URL: it makes a room (or joins CODE;
// with T, takes that seat back), and a bot plays its keys (--reaction ms after
// each state, and up to --jitter more: 200 and 200 by default). It prints, a line
// each, as they happen:
//   link URL                the room's link, when this game made the room
//   room CODE SEAT TOKEN    the seat taken
//   lcd PHASE r0|r1|r2|r3   the LCD whenever it has changed (katakana as {code}), with
//                           the phase of the last state (wait, intro, count, play,
//                           result, over; "-" before the first)
//   ended left|ended|refused|lost
//   title                   the title screen that follows the session
// and exits 0 after the title. The link's waits take real time (the virtual
// clock moves on by it); everything else of the game runs at once.
#include <cstdio>
#include <cstring>
#include <string>

#include "friend/friend_address.h"
#include "friend_support/friend_bot.h"
#include "platform/kit/beast_link.h"
#include "support/headless_game.h"

namespace {

using namespace tq;

constexpr const char* kUsage =
    "usage: friend_client --server URL [--code CODE [--token T]] [--reaction MS] [--jitter MS] [--again]\n";

int Usage(const std::string& why) {
  std::fprintf(stderr, "friend_client: %s\n%s", why.c_str(), kUsage);
  return 2;
}

void Line(const std::string& text) {
  std::printf("%s\n", text.c_str());
  std::fflush(stdout);
}

const char* EndName(friends::FriendEnd end) {
  switch (end) {
    case friends::FriendEnd::Left: return "left";
    case friends::FriendEnd::Ended: return "ended";
    case friends::FriendEnd::Refused: return "refused";
    case friends::FriendEnd::Lost: return "lost";
  }
  return "?";
}

}  // namespace

int main(int argc, char** argv) {
  friends::FriendStart start;
  test::FriendBot bot;
  bot.reactionMs = 200;
  bot.jitterMs = 200;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool valued =
        arg == "--server" || arg == "--code" || arg == "--token" || arg == "--reaction" || arg == "--jitter";
    if (valued && i + 1 >= argc) return Usage("missing value after " + arg);
    if (arg == "--server") {
      const auto server = friends::ServerAddress(argv[++i]);
      if (!server) return Usage(std::string("not a server's address: ") + argv[i]);
      start.server = *server;
    } else if (arg == "--code") {
      const auto code = friends::RoomCode(argv[++i]);
      if (!code) return Usage(std::string("not a room's code: ") + argv[i]);
      start.code = *code;
    } else if (arg == "--token") {
      start.token = argv[++i];
    } else if (arg == "--reaction") {
      bot.reactionMs = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    } else if (arg == "--jitter") {
      bot.jitterMs = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    } else if (arg == "--again") {
      bot.again = true;
    } else {
      return Usage("unknown option " + arg);
    }
  }
  if (start.server.empty()) return Usage("--server is needed");

  static platform::BeastLink link;
  static test::HeadlessGame game;
  game.hp.useRealLink(&link);
  test::FriendBotKeys keys(bot, game.hp);
  const friends::FriendGame* session = nullptr;
  std::array<std::string, 4> shown;
  std::size_t seenEvents = 0;
  bool seated = false;
  auto look = [&] {
    if (game.log.events.size() == seenEvents) return;
    seenEvents = game.log.events.size();
    const auto rows = game.rows();
    if (rows == shown) return;
    shown = rows;
    static constexpr const char* kPhases[] = {"wait", "intro", "count", "play", "result", "over"};
    const char* phase = session && session->lastState() ? kPhases[static_cast<int>(session->lastState()->phase)] : "-";
    Line(std::string("lcd ") + phase + " " + test::Printable(rows[0]) + "|" + test::Printable(rows[1]) + "|" + test::Printable(rows[2]) + "|" +
         test::Printable(rows[3]));
  };
  game.hp.setAfterEverySleep([&] {
    keys.poll(session);
    if (session) look();
  });
  game.program->setOpening([&](const Program::Parts& parts) {
    friends::FriendGame running(parts.platform, parts.screen, parts.keyboard, parts.beeper);
    running.onRoomLink = [](const std::string& url) { Line("link " + url); };
    session = &running;
    // The seat, once taken, for a later game to take back.
    game.hp.setAfterEverySleep([&] {
      keys.poll(session);
      look();
      if (running.seat() >= 0 && !seated) {
        seated = true;
        Line("room " + running.code() + " " + std::to_string(running.seat()) + " " + running.token());
      }
    });
    const friends::FriendEnd end = running.run(start);
    session = nullptr;
    Line(std::string("ended ") + EndName(end));
    game.hp.setAfterEverySleep([&] { keys.afterSleep(); });
    // The title screen draws at once on the virtual clock; the run stops in it.
    game.hp.stopAt(game.hp.now() + 1000);
  });
  game.hp.run([&] { game.program->run(); });
  const auto rows = game.rows();
  Line(rows[1].substr(6, 7) == "\xE9Speed\xE8" ? "title" : "no title: " + test::Printable(rows[1]));
  return 0;
}
