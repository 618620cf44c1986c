// A friend game's own connection lost mid-match: made again with its token within the grace, or ended with one line.
#include <gtest/gtest.h>

#include "friend_scenario.h"

namespace tq::test {
namespace {

using friends::FriendEnd;
using friends::FriendGame;
using platform::FriendPhase;

bool Offline(const FriendPlayer::Screen& s) { return s.rows[0].substr(0, 8) == "OFFLINE "; }

// The guest's network goes three seconds into the first deal's play, for `downForMs`; its link
// hears of it `noticeAfterMs` later.
struct Outage {
  Outage(std::uint32_t downForMs, std::uint32_t noticeAfterMs = 0, std::uint32_t latencyMs = 0)
      : world(FriendWorld::Options{1, latencyMs, 0}) {
    guest.onPoll = [this, downForMs, noticeAfterMs](FriendPlayer& p) {
      const auto& s = p.session->lastState();
      if (lostAt != 0 || !s || s->phase != FriendPhase::Play || p.game.hp.now() < 7000) return;
      lostAt = p.game.hp.now();
      world.lose(p.number, downForMs, noticeAfterMs);
    };
  }
  FriendWorld world;
  FriendPlayer host{world, Bot(1)};
  FriendPlayer guest{world, Bot(2, world.code())};
  platform::Tick lostAt = 0;
};

TEST(FriendReconnect, ALostConnectionIsMadeAgainWithItsTokenAndTheMatchGoesOn) {
  // 30 ms each way: each try fails 60 ms after it began.
  Outage sc(5000, 0, 30);
  // A key pressed on the new connection before its first state: it would go with the old version.
  bool pressed = false, released = false;
  sc.guest.onPoll = [&, lose = sc.guest.onPoll](FriendPlayer& p) {
    lose(p);
    const bool opening = p.session->reconnecting() && p.game.hp.link().connected();
    if (opening || (pressed && !released)) {
      p.game.hp.setKeyHeld(0x31, opening);
      (opening ? pressed : released) = true;
    }
  };
  sc.world.run();
  ASSERT_GT(sc.lostAt, 0u);
  ASSERT_TRUE(pressed);
  const std::int64_t lostAt = sc.lostAt;

  // Tried at once, then after waits that double up to 2 s, always the same room, until the
  // network is back (5 s).
  const auto& opened = sc.world.opened(sc.guest.number);
  std::vector<std::int64_t> tries;
  for (const auto& o : opened) {
    if (o.at >= lostAt) tries.push_back(o.at - lostAt);
    EXPECT_EQ(o.text, opened.front().text);
  }
  EXPECT_EQ(tries, (std::vector<std::int64_t>{0, 60 + 250, 120 + 750, 180 + 1750, 240 + 3750, 300 + 5750}));
  // The one that opened took the seat back with the token, and no key was sent before its state came.
  const std::int64_t openedAt = lostAt + 6050 + 60;
  const auto hellos = TicksOf(sc.world.sent(sc.guest.number), R"("token":")" + sc.guest.token);
  EXPECT_EQ(hellos, (std::vector<std::int64_t>{openedAt}));
  for (std::int64_t play : TicksOf(sc.world.sent(sc.guest.number), R"("t":"play")")) {
    EXPECT_FALSE(play >= lostAt && play < openedAt + 60) << play - lostAt;
  }
  EXPECT_EQ(sc.guest.seat, 1);

  // OFFLINE and the grace's seconds over the field that stood still, then gone with the seat back.
  const auto* first = sc.guest.find(Offline);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->at, sc.lostAt);
  EXPECT_EQ(first->rows[0].substr(0, 10), "OFFLINE 20");
  const auto* back = sc.guest.find([](const auto& s) { return !Offline(s); }, first->at);
  ASSERT_TRUE(back);
  EXPECT_EQ(static_cast<std::int64_t>(back->at), openedAt + 60);
  const FriendPlayer::Screen* last = first;
  for (const auto& s : sc.guest.screens) {
    if (s.at >= first->at && s.at < back->at) last = &s;
  }
  EXPECT_EQ(last->rows[0].substr(0, 10), "OFFLINE 14");
  for (int row = 0; row < 4; ++row) EXPECT_EQ(last->rows[row].substr(10), first->rows[row].substr(10)) << row;
  // The friend saw it away, then back; the match went on to its end for both.
  const auto* away = sc.host.find([](const auto& s) { return s.rows[0].substr(0, 4) == "AWAY"; });
  ASSERT_TRUE(away);
  EXPECT_TRUE(sc.host.find([](const auto& s) { return s.rows[0].substr(0, 4) != "AWAY"; }, away->at));
  EXPECT_FALSE(sc.guest.find([](const auto& s) { return s.rows[1] == Row(" CONNECTION LOST"); }));
  for (FriendPlayer* p : {&sc.host, &sc.guest}) {
    EXPECT_TRUE(p->find([](const auto& s) { return s.shown == friends::Shown::Over; }));
    EXPECT_EQ(p->ended, FriendEnd::Left);
  }
}

// Each way a reconnection ends without the seat: one line when it is known, then the title.
TEST(FriendReconnect, ASeatThatCannotBeTakenBackSaysWhyOnceItIsKnown) {
  struct Case {
    const char* why;
    std::uint32_t downForMs, noticeAfterMs;
    bool killServer;  // at the loss, before its notice
    const char* line;
    FriendEnd end;
    std::int64_t lineAfterLoss;  // the line this long after the loss (its notice)
  };
  const Case cases[] = {
      {"the grace spent", 60000, 0, false, " CONNECTION LOST", FriendEnd::Lost, FriendGame::kReconnectGraceMs},
      // Noticed after the server's grace: the room has given the seat up (a walk-over).
      {"noticed too late", 0, 21000, false, " THE ROOM HAS ENDED", FriendEnd::Ended, 21000},
      {"the server killed: nothing listens", 0, 0, true, " CONNECTION LOST",
       FriendEnd::Lost, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Outage sc(c.downForMs, c.noticeAfterMs);
    if (c.killServer) {
      sc.guest.onPoll = [&sc, cut = sc.guest.onPoll](FriendPlayer& p) {
        const bool before = sc.lostAt == 0;
        cut(p);
        if (before && sc.lostAt != 0) sc.world.killServerAt(sc.lostAt);
      };
    }
    sc.world.run();
    ASSERT_GT(sc.lostAt, 0u);
    const auto* line = sc.guest.find([&](const auto& s) { return s.rows[1] == Row(c.line); });
    ASSERT_TRUE(line);
    EXPECT_EQ(line->rows[0], Row(""));
    EXPECT_EQ(static_cast<std::int64_t>(line->at - sc.lostAt), c.lineAfterLoss);
    EXPECT_EQ(sc.guest.ended, c.end);
    EXPECT_GE(sc.guest.endedAt - line->at, FriendGame::kEndLineMs);
    EXPECT_TRUE(ShowsTitle(sc.guest.rows()));
  }
}

// Before the friend came the room ends with its only seat: there is nothing to take back.
TEST(FriendReconnect, NothingIsTriedForARoomStillWaitingForTheFriend) {
  FriendWorld world;
  FriendPlayer host(world, Bot(1));
  platform::Tick lostAt = 0;
  host.onPoll = [&](FriendPlayer& p) {
    const auto& s = p.session->lastState();
    if (lostAt != 0 || !s || s->phase != FriendPhase::Wait || p.game.hp.now() < 1000) return;
    lostAt = p.game.hp.now();
    world.lose(p.number, 0);
  };
  world.run();
  ASSERT_GT(lostAt, 0u);
  EXPECT_EQ(world.opened(host.number).size(), 1u);
  const auto* line = host.find([](const auto& s) { return s.rows[1] == Row(" CONNECTION LOST"); });
  ASSERT_TRUE(line);
  EXPECT_EQ(line->at, lostAt);
  EXPECT_EQ(host.ended, FriendEnd::Lost);
}

}  // namespace
}  // namespace tq::test
