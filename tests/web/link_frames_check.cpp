// The page's reading of the server's frames against the native backends': for each line of
// tests/web/link_reader.js (a frame's text, the numbers the page hands the game for it), the
// event those numbers make (ReadLinkEvent) is the frame the kit's exact reader reads from the
// text, member for member, and a frame one refuses the other refuses.
//
// Usage: link_frames_check FILE (node tests/web/link_reader.js's output)
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/kit/server_frames.h"
#include "platform/web/link_numbers.h"

namespace {

using namespace tq::platform;

// A member added to FriendState has to be added here too, or a difference in it between the two
// readers goes unnoticed.
bool Same(const FriendState& a, const FriendState& b) {
  return a.ver == b.ver && a.phase == b.phase && a.deal == b.deal && a.you == b.you && a.opp == b.opp &&
         a.piles == b.piles && a.decks == b.decks && a.count == b.count && a.friendHere == b.friendHere &&
         a.grace == b.grace && a.lock == b.lock && a.winner == b.winner && a.score == b.score &&
         a.totals == b.totals && a.again == b.again && a.ev == b.ev && a.by == b.by && a.slot == b.slot &&
         a.pile == b.pile && a.seq == b.seq;
}

// The type decides which members count; those that belong to other types are not compared, so they
// may differ without a failure.
bool Same(const ServerFrame& a, const ServerFrame& b) {
  if (a.type != b.type) return false;
  switch (a.type) {
    case ServerFrame::Type::Room: return a.code == b.code && a.token == b.token && a.seat == b.seat;
    case ServerFrame::Type::State: return Same(a.state, b.state);
    case ServerFrame::Type::Refused: return a.seq == b.seq && a.why == b.why;
    case ServerFrame::Type::Pong: return a.seq == b.seq;
    case ServerFrame::Type::Bye: return a.bye == b.bye;
  }
  return false;
}

// Two digits make one byte: "7b7d" gives 0x7b and 0x7d, the text "{}". In hex, a tab or line break
// inside a frame cannot split the line or its fields.
std::string FromHex(const std::string& hex) {
  std::string s;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) s += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: link_frames_check FILE\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  int passed = 0, failed = 0, read = 0;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string hex, numbers, text;
    std::getline(fields, hex, '\t');
    std::getline(fields, numbers, '\t');
    // Read to the end of the line, not to a tab, so the text may itself hold tabs.
    std::getline(fields, text);
    const std::string frame = FromHex(hex);
    const std::optional<ServerFrame> native = ReadServerFrame(frame);
    // Stays empty when the page refused the frame, which the file marks with "-" in place of the
    // numbers.
    std::optional<LinkEvent> page;
    if (numbers != "-") {
      double n[web::kLinkNumbers] = {};
      std::istringstream list(numbers);
      std::string number;
      int count = 0;
      while (std::getline(list, number, ',')) {
        // Counting goes on past the array's end while storing stops, so a list that is too long is
        // noticed below and not cut to fit.
        if (count < web::kLinkNumbers) n[count] = std::stod(number);
        ++count;
      }
      if (count == web::kLinkNumbers && !web::ReadLinkEvent(n, text, page.emplace())) page.reset();
      // Numbers that make no event are a failure even if the native reader refuses the frame too:
      // a page that refuses must hand over none.
      if (!page) {
        std::printf("FAIL: %s: the page's %d numbers make no event\n", frame.c_str(), count);
        ++failed;
        continue;
      }
    }
    const bool agree = native ? page && page->type == LinkEvent::Type::Frame && Same(*native, page->frame) : !page;
    if (agree) {
      ++passed;
      // Counts only frames both sides read alike, so passed - read is the number both refused.
      read += native ? 1 : 0;
    } else {
      std::printf("FAIL: %s: the native reader %s, the page %s\n", frame.c_str(), native ? "reads it" : "refuses it",
                  page ? "reads it (otherwise)" : "refuses it");
      ++failed;
    }
  }
  std::printf("the page's reading of %d frames (%d read, %d refused): %d passed, %d failed\n", passed + failed, read,
              passed - read, passed, failed);
  // At least one frame must have passed, so an empty file or one that could not be opened does not
  // count as success.
  return failed == 0 && passed > 0 ? 0 : 1;
}
