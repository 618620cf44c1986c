// The keys in the game against a friend: a held key plays once, a wrong key locks for a second, a late one is told so.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "friend_scenario.h"

namespace tq::test {
namespace {

using platform::FriendPhase;

// The host holds 7 with a 6 to turn up and an 8 to draw next; the guest 5
// with a J. After the turn-up the host's right pile is its 6 (the guest's
// left), its left the guest's J: the host's 7 and the guest's 5 both fit the
// 6, and nothing else fits.
const Deck kHost = DeckStarting({7, 2, 2, 2, 6, 8});
const Deck kGuest = DeckStarting({5, 2, 2, 2, 11});

constexpr int kRightPile = 18;  // 0-based columns of the field
constexpr int kFirstSlot = 15;

// Two scripted players in the deal above; each one's keys are held over
// ranges of ms after the first state of play it received.
struct KeyScenario {
  struct Hold {
    int vk;
    std::uint32_t from, to;
  };

  explicit KeyScenario(FriendWorld::Options options = {}) : world(options) {
    DealFirst(world, kHost, kGuest);
    script(host, hostFirstPlay, hostKeys);
    script(guest, guestFirstPlay, guestKeys);
  }

  void script(FriendPlayer& p, platform::Tick& firstPlay, std::vector<Hold>& keys) {
    p.onPoll = [&firstPlay, &keys](FriendPlayer& self) {
      const platform::Tick now = self.game.hp.now();
      const auto& s = self.session->lastState();
      if (firstPlay == 0 && s && s->phase == FriendPhase::Play) firstPlay = now;
      if (firstPlay == 0) return;
      for (int vk : {0x31, 0x32, 0x33, 0x34}) {
        bool held = false;
        for (const Hold& h : keys) held = held || (h.vk == vk && now >= firstPlay + h.from && now < firstPlay + h.to);
        self.game.hp.setKeyHeld(vk, held);
      }
    };
  }

  FriendWorld world;
  FriendPlayer host{world, Scripted(15000)};
  FriendPlayer guest{world, Scripted(15000, world.code())};
  platform::Tick hostFirstPlay = 0, guestFirstPlay = 0;
  std::vector<Hold> hostKeys, guestKeys;
};

bool ShowsMark(const FriendPlayer::Screen& s, const std::string& mark) {
  return s.rows[3].substr(0, 7) == mark + std::string(7 - mark.size(), ' ');
}

TEST(FriendKeys, AHeldKeyPlaysOnceAndAgainOnlyAfterItsRelease) {
  KeyScenario sc;
  sc.hostKeys = {{0x31, 100, 3000}, {0x31, 3500, 3540}};
  sc.world.run();
  const platform::Tick t0 = sc.hostFirstPlay;
  ASSERT_GT(t0, 0u);

  const std::vector<std::int64_t> plays = TicksOf(sc.world.sent(sc.host.number), R"("t":"play")");
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_LT(plays[0] - (t0 + 100), 10);
  EXPECT_LT(plays[1] - (t0 + 3500), 10);
  // The 7 on the right pile and the 8 drawn in its place for the whole hold;
  // the 8 played only by the second press.
  EXPECT_TRUE(ShowedCard(sc.host, kRightPile, 0, Card(7, 0), true, t0 + 200, t0 + 3500));
  EXPECT_TRUE(ShowedCard(sc.host, kFirstSlot, 2, Card(8, 0), true, t0 + 200, t0 + 3500));
  EXPECT_FALSE(ShowedCard(sc.host, kRightPile, 0, Card(8, 0), true, 0, t0 + 3500));
  EXPECT_TRUE(ShowedCard(sc.host, kRightPile, 0, Card(8, 0), true, t0 + 3500, 15000));
  // The friend saw the same cards arrive on its left pile, with the host's suits as the friend's.
  EXPECT_TRUE(ShowedCard(sc.guest, 15, 0, Card(8, 0), false, t0 + 3500, 15000));
}

TEST(FriendKeys, AWrongKeyLocksTheKeysForASecondAndSaysSo) {
  KeyScenario sc;
  // Slot 2's two fits no pile; the 7 pressed in the lock is refused, after it played.
  sc.hostKeys = {{0x32, 100, 140}, {0x31, 600, 640}, {0x31, 1300, 1340}};
  sc.world.run();
  const platform::Tick t0 = sc.hostFirstPlay;
  const auto& received = sc.world.received(sc.host.number);
  const auto wrong = TicksOf(received, R"("why":"wrong")");
  const auto locked = TicksOf(received, R"("why":"locked")");
  ASSERT_EQ(wrong.size(), 1u);
  ASSERT_EQ(locked.size(), 1u);
  EXPECT_LT(wrong[0] - (t0 + 100), 10);
  EXPECT_LT(locked[0] - (t0 + 600), 10);

  // LOCKED under the field from the refusal for the second the keys are locked.
  const auto* on = sc.host.find([](const auto& s) { return ShowsMark(s, "LOCKED"); });
  ASSERT_TRUE(on);
  const auto* off = sc.host.find([](const auto& s) { return !ShowsMark(s, "LOCKED"); }, on->at);
  ASSERT_TRUE(off);
  EXPECT_EQ(on->at, static_cast<platform::Tick>(wrong[0]));
  EXPECT_GE(off->at - on->at, 1000u);
  EXPECT_LT(off->at - on->at, 1010u);
  // Nothing moved until the press after the lock.
  EXPECT_FALSE(ShowedCard(sc.host, kRightPile, 0, Card(7, 0), true, 0, t0 + 1300));
  EXPECT_TRUE(ShowedCard(sc.host, kRightPile, 0, Card(7, 0), true, t0 + 1300, 15000));
}

TEST(FriendKeys, OverASlowLinkTheSecondOfTwoPlaysIsLateNotWrong) {
  // 60 ms one way, give or take 20: both press their card for the 6 at once,
  // the room takes the first to reach it and refuses the other as stale.
  KeyScenario sc({.seed = 3, .latencyMs = 60, .jitterMs = 20});
  sc.hostKeys = {{0x31, 50, 90}};
  sc.guestKeys = {{0x31, 50, 90}};
  sc.world.run();
  int late = 0;
  for (FriendPlayer* p : {&sc.host, &sc.guest}) {
    const auto& received = sc.world.received(p->number);
    EXPECT_TRUE(TicksOf(received, R"("why":"wrong")").empty());
    EXPECT_FALSE(p->find([](const auto& s) { return ShowsMark(s, "LOCKED"); }));
    const auto stale = TicksOf(received, R"("why":"stale")");
    if (stale.empty()) continue;
    ++late;
    // Told once the friend's card has landed (its beep comes first).
    const auto* shown = p->find([](const auto& s) { return ShowsMark(s, "LATE"); });
    ASSERT_TRUE(shown);
    EXPECT_GE(shown->at, static_cast<platform::Tick>(stale[0]));
    EXPECT_LT(shown->at - static_cast<platform::Tick>(stale[0]), 200u);
  }
  EXPECT_EQ(late, 1);
}

}  // namespace
}  // namespace tq::test
