/* The browser game's entry: --help and --version, else the game on the browser
 * backend, with what the page adds to it.
 *
 * Implements: the deal the page asks for (Module.tqDeal) as the program's seed
 *   override, so a link with a deal gives everyone the deals of the replay tool
 *   with that seed; and, at the game's pauses (PauseHook), what the page hears
 *   of the game (PageBridge): the LCD's text when it changed, with the deal
 *   the game plays (Module.tqPage.lcd), and the wrong keys
 *   (Module.tqPage.wrongKey). All of it only watches or seeds the game: it
 *   plays and draws as on every other platform. And the game against a
 *   friend when the page asks for it (Module.tqFriend: a room to make, or
 *   one to join from its link), on the page's own server, before the title;
 *   the page hears when it has ended.
 *   Memory that runs out ends the game with the out-of-memory line, as
 *   src/main.cpp sets up: the page is built without exception catching, where
 *   an allocation that fails would abort, so it is the failed allocation that
 *   ends it, through the backend's exit (the page then says the game ended).
 * Limitations: the Program and its helpers are made once and never destroyed,
 *   as src/main.cpp's.
 * Dependencies: the game, the browser backend, web_library.js.
 */
#include <cmath>

#include "command_line.h"
#include "friend/friend_game.h"
#include "game/program.h"
#include "platform/out_of_memory.h"
#include "platform/web/entry/page_bridge.h"
#include "platform/web/entry/page_friend.h"
#include "platform/web/entry/pause_hook.h"
#include "platform/web/page_deal.h"
#include "platform/web/web_js.h"
#include "platform/web/web_link_js.h"
#include "platform/web/web_platform.h"

namespace {

void SendToPage(const tq::web::LcdFeed::Rows& rows, const tq::web::LcdInfo& info) {
  std::string text;
  for (const std::string& row : rows) {
    if (!text.empty()) text += '\n';
    text += row;
  }
  tq_web_lcd(text.c_str(), info.level, info.totalScore, info.gameOver ? 1 : 0, info.title ? 1 : 0,
             info.deal ? static_cast<double>(*info.deal) : std::nan(""));
}

// The friend game the page asks for, if any.
std::optional<tq::friends::FriendStart> FriendOfPage() {
  constexpr int kSize = 512;
  char code[kSize] = {}, token[kSize] = {}, server[kSize] = {};
  if (tq_web_friend(code, token, server, kSize) == 0) return std::nullopt;
  return tq::web::FriendOfPage(code, token, server);
}

}  // namespace

int main(int argc, char** argv) {
  tq::platform::EndForOutOfMemoryWhenUncaught();
  tq::platform::EndForOutOfMemoryOnFailedAllocation([](int code) { tq::platform::ThePlatform().process.exit(code); });
  if (std::optional<int> code = tq::HandleCommandLine(argc, argv)) return *code;
  static tq::web::PageBridge* bridge = nullptr;
  auto* hook = new tq::web::PauseHook(tq::platform::ThePlatform(), [] {
    if (bridge != nullptr) bridge->atPause();
  });
  auto* program = new tq::Program(hook->platform());
  bridge = new tq::web::PageBridge(program->state(), [program] { return program->randomState(); },
                                   tq::platform::TheWebKeys(), {SendToPage, [] { tq_web_wrong_key(); }});
  program->setObserver(&bridge->feed());
  if (std::optional<std::uint32_t> deal = tq::platform::DealOfPage(tq_web_deal())) {
    program->overrideSeed(*deal);
  }
  if (std::optional<tq::friends::FriendStart> start = FriendOfPage()) {
    program->setOpening([start = *start](const tq::Program::Parts& parts) {
      tq::friends::FriendGame game(parts.platform, parts.screen, parts.keyboard, parts.beeper);
      const tq::friends::FriendEnd end = game.run(start);
      tq_web_friend_ended(static_cast<int>(end));
    });
  }
  program->run();
}
