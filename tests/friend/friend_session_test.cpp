// A friend game's session from its start to its end: the friend away and back, the walk-over, a draw, and each way it ends.
#include <gtest/gtest.h>

#include "friend_scenario.h"

namespace tq::test {
namespace {

using friends::FriendEnd;
using friends::Shown;
using platform::FriendPhase;

// The away marks a player's LCD showed, in order, each once.
std::vector<std::string> AwayMarks(const FriendPlayer& p) {
  std::vector<std::string> marks;
  for (const auto& s : p.screens) {
    const std::string mark = s.rows[0].substr(0, 8);
    if (mark.substr(0, 4) == "AWAY" && (marks.empty() || marks.back() != mark)) marks.push_back(mark);
  }
  return marks;
}

// The guest's connection breaks without a word three seconds into the first
// deal's play, and its game ends there.
struct Cut {
  FriendWorld world;
  FriendPlayer host{world, Bot(1)};
  FriendPlayer guest{world, Bot(2, world.code())};
  platform::Tick cutAt = 0;
  std::string token;
  Cut() {
    guest.onPoll = [this](FriendPlayer& p) {
      const auto& s = p.session->lastState();
      if (cutAt != 0 || !s || s->phase != FriendPhase::Play || p.game.hp.now() < 7000) return;
      cutAt = p.game.hp.now();
      token = p.session->token();
      world.cut(p.number);
      p.game.hp.stopAt(cutAt + 1);
    };
  }
};

TEST(FriendSession, TheFriendAwayStandsTheDealStillUntilTheWalkOver) {
  Cut sc;
  sc.world.run();
  ASSERT_GT(sc.cutAt, 0u);
  // The grace counted down on the host's LCD, the field standing still meanwhile.
  std::vector<std::string> expected;
  for (int s = 20; s >= 1; --s) expected.push_back(s >= 10 ? "AWAY " + std::to_string(s) + " " : "AWAY " + std::to_string(s) + "  ");
  EXPECT_EQ(AwayMarks(sc.host), expected);
  const auto* first = sc.host.find([](const auto& s) { return s.rows[0].substr(0, 7) == "AWAY 20"; });
  const auto* last = sc.host.find([](const auto& s) { return s.rows[0].substr(0, 8) == "AWAY 1  "; });
  ASSERT_TRUE(first && last);
  EXPECT_EQ(first->rows[0].substr(10), last->rows[0].substr(10));
  EXPECT_EQ(first->rows[2].substr(10), last->rows[2].substr(10));
  // The room's 20 s of grace, its last second shown as 1.
  EXPECT_GE(last->at - first->at, 18000u);
  EXPECT_LE(last->at - first->at, 20000u);
  // Then the walk-over: the deal and the match the host's, the friend gone, and the title.
  const auto* result = sc.host.find([](const auto& s) { return s.shown == Shown::Result; }, last->at);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->rows[1].substr(0, 6), " " + Str(friends::kYou) + " " + Str(friends::kNo));
  const auto* over = sc.host.find([](const auto& s) { return s.shown == Shown::Over; }, result->at);
  ASSERT_TRUE(over);
  EXPECT_EQ(over->state->winner, 0);
  const auto* left = sc.host.find([](const auto& s) { return s.rows[3] == Row(" FRIEND HAS LEFT"); }, result->at);
  ASSERT_TRUE(left);
  EXPECT_EQ(sc.host.ended, FriendEnd::Ended);
  EXPECT_TRUE(ShowsTitle(sc.host.rows()));
}

TEST(FriendSession, TheFriendBackWithItsTokenGoesOnAfterThreeTwoOne) {
  Cut sc;
  FriendPlayer back(sc.world, Bot(3, sc.world.code(), 15000));
  // The second game of the guest takes its seat back with the first one's token.
  sc.guest.onPoll = [&, cut = sc.guest.onPoll](FriendPlayer& p) {
    cut(p);
    if (sc.cutAt != 0) back.options.start.token = sc.token;
  };
  sc.world.run();
  ASSERT_GT(sc.cutAt, 0u);
  ASSERT_EQ(back.seat, 1);
  // Away while the guest was gone, and no more once it was back; the 3-2-1 of
  // its return in the countdown's cell; the deal then ends as any.
  const auto* away = sc.host.find([](const auto& s) { return s.rows[0].substr(0, 4) == "AWAY"; });
  ASSERT_TRUE(away);
  const auto* here = sc.host.find([](const auto& s) { return s.rows[0].substr(0, 4) != "AWAY"; }, away->at);
  ASSERT_TRUE(here);
  EXPECT_GE(here->at, 15000u);
  EXPECT_LT(here->at, 16000u);
  for (char digit : {'3', '2', '1'}) {
    EXPECT_TRUE(sc.host.find([&](const auto& s) { return s.rows[3][11] == digit; }, here->at - 1))
        << "the return's " << digit;
  }
  const auto* result = sc.host.find([](const auto& s) { return s.shown == Shown::Result; }, here->at);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->state->deal, 1);
  // The guest's second game shows the same deal from the seat it took back.
  const auto* field = back.find([](const auto& s) { return s.shown == Shown::Field; });
  ASSERT_TRUE(field);
  EXPECT_EQ(field->state->deal, 1);
  EXPECT_EQ(sc.host.ended, FriendEnd::Left);
  EXPECT_EQ(back.ended, FriendEnd::Left);
}

TEST(FriendSession, ADrawAtTheFinalCountIsShownAsADrawToBoth) {
  // Twos open and sevens to turn up on both sides: nothing ever fits, the
  // turn-ups use both decks up and the open cards are four against four.
  Deck sevens;
  sevens.fill(7);
  std::fill(sevens.begin(), sevens.begin() + 4, 2.0);
  FriendWorld world;
  DealFirst(world, sevens, sevens);
  FriendPlayer host(world, Scripted(60000));
  FriendPlayer guest(world, Scripted(60000, world.code()));
  world.run();
  for (FriendPlayer* p : {&host, &guest}) {
    const auto* result = p->find([](const auto& s) { return s.shown == Shown::Result; });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->state->winner, 2);
    EXPECT_EQ(result->rows[1].substr(1, 4), Str(friends::kDraw));
    const auto* scores = p->find([](const auto& s) { return s.shown == Shown::Scores; });
    ASSERT_TRUE(scores);
    EXPECT_EQ(scores->rows[2], Row("YOU         0     0"));
    EXPECT_EQ(scores->rows[3], Row("FRIEND      0     0"));
  }
}

// Each way a session ends without its match: one line, then the title.
TEST(FriendSession, AnEndWithoutTheMatchSaysWhyInOneLineThenTheTitle) {
  struct Case {
    const char* why;
    std::function<void(FriendWorld&)> setUp;
    std::string code;  // the guest's room
    const char* line;
    FriendEnd end;
  };
  const Case cases[] = {
      {"the server stopped", [](FriendWorld& w) { w.stopServerAt(8000); }, "", " THE SERVER STOPPED", FriendEnd::Ended},
      {"the server killed", [](FriendWorld& w) { w.killServerAt(8000); }, "", " CONNECTION LOST", FriendEnd::Lost},
      {"no such room", [](FriendWorld&) {}, "B23456789AB", " NO SUCH ROOM", FriendEnd::Refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    FriendWorld world;
    c.setUp(world);
    FriendPlayer host(world, Bot(1));
    FriendPlayer guest(world, Bot(2, c.code.empty() ? world.code() : c.code));
    world.run();
    const auto* line = guest.find([&](const auto& s) { return s.rows[1] == Row(c.line); });
    ASSERT_TRUE(line);
    EXPECT_EQ(line->rows[0], Row(""));
    EXPECT_EQ(line->rows[2], Row(""));
    EXPECT_EQ(guest.ended, c.end);
    EXPECT_GE(guest.endedAt - line->at, friends::FriendGame::kEndLineMs);
    EXPECT_TRUE(ShowsTitle(guest.rows()));
    if (c.code.empty()) {
      EXPECT_TRUE(host.find([&](const auto& s) { return s.rows[1] == Row(c.line); }));
      EXPECT_EQ(host.ended, c.end);
    }
  }
}

}  // namespace
}  // namespace tq::test
