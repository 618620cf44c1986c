// Tests of what the page hears at the game's pauses beside the LCD's text: a
// wrong key when the game has acted on one, and the presses still waiting
// forgotten when GAME OVER or the title comes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kit/physical_keys.h"
#include "platform/web/entry/page_bridge.h"
#include "platform/web/entry/wrong_key.h"
#include "rules/rules.h"
#include "support/headless_game.h"
#include "support/player_bot.h"

namespace tq::web {
namespace {

// A card of rank r (suit 0).
double Card(int rank) { return rank; }

GameState Field(std::array<double, 4> player, double left, double right, double latch, double selected) {
  GameState g;
  for (int s = 0; s < 4; ++s) g.PlayerSlots[s].code = player[s];
  g.LeftPile = left;
  g.RightPile = right;
  g.KeyLatch = latch;
  g.SelectedSlot = selected;
  return g;
}

TEST(WrongKeyWatch, AKeyActedOnIsWrongWhenItsCardFittedNoPileAtThePauseBefore) {
  // Piles 5 (left) and K (right); the player holds 6, 9, A, empty.
  const std::array<double, 4> hand = {Card(6), Card(9), Card(1), EmptyMark};
  struct Case {
    const char* what;
    double latchBefore, selectedBefore, latchAfter, selectedAfter;
    bool wrong;
  };
  const Case cases[] = {
      {"a 6 on the 5", -1, 0, 0, 0, false},
      {"a 9 fits neither", -1, 0, 1, 1, true},
      {"an ace on the king", -1, 3, 2, 2, false},
      {"an empty slot", -1, 0, 3, 3, true},
      {"the same slot again after a key-free poll", -1, 1, 1, 1, true},
      {"a key still held acts on nothing", 1, 1, 1, 1, false},
      {"no key: the latch stays free", -1, 2, -1, 2, false},
      {"a key let go of", 1, 1, -1, 1, false},
  };
  for (const Case& c : cases) {
    WrongKeyWatch watch;
    EXPECT_FALSE(watch.atPause(Field(hand, 5, 13, c.latchBefore, c.selectedBefore))) << c.what;
    // The state after the play may show other piles; the pause before judges.
    EXPECT_EQ(watch.atPause(Field(hand, 6, 13, c.latchAfter, c.selectedAfter)), c.wrong) << c.what;
  }
  // The first pause has nothing before it.
  WrongKeyWatch fresh;
  EXPECT_FALSE(fresh.atPause(Field(hand, 5, 13, 1, 1)));
}

TEST(WrongKeyWatch, AWholeGameOfFittingCardsHasNoWrongKeyAndOneOfMisfitsHasThem) {
  for (bool misfits : {false, true}) {
    test::HeadlessGame game;
    game.useSeed(11);
    WrongKeyWatch watch;
    int wrong = 0, pressed = 0;
    test::PlayerBot bot(game);
    game.hp.setAfterEverySleep([&] {
      if (watch.atPause(game.internals.state())) ++wrong;
      if (!misfits) return bot.act();
      // The first card that fits no pile, whenever the last key has been seen up.
      const GameState& g = game.internals.state();
      game.hp.clearKeys();
      if (g.KeyLatch != -1 || g.Level == 0) return;
      for (int s = 0; s < kOpenSlots; ++s) {
        if (ChoosePile(g, RankOf(g.PlayerSlots[s].code)) == Pile::None) {
          game.hp.setKeyHeld('1' + s, true);
          ++pressed;
          return;
        }
      }
    });
    game.runUntil(misfits ? 60000 : 300000);
    if (misfits) {
      EXPECT_GT(wrong, 3);
      EXPECT_LE(wrong, pressed);
    } else {
      EXPECT_EQ(wrong, 0);
    }
  }
}

class PageBridgeTest : public ::testing::Test {
 protected:
  void print(int column, int row, const std::string& s) {
    for (char c : s) bridge.feed().onPut(column++, row, static_cast<std::uint8_t>(c));
  }
  void tap(const char* code) {
    const int row = platform::PhysicalKeyOfCode(code);
    keys.onKey(row, true, platform::WebKeyState::Source::Button, 0);
    keys.onKey(row, false, platform::WebKeyState::Source::Button, 0);
  }
  // The keys each poll reads, after a pause: '.' for none.
  std::string polls(int n) {
    std::string read;
    for (int i = 0; i < n; ++i) {
      bridge.atPause();
      keys.nextPoll(1);
      int vk = 0;
      for (int k = 0x30; k <= 0x39 && vk == 0; ++k) vk = keys.isKeyDown(k) ? k : 0;
      read += vk != 0 ? static_cast<char>(vk) : '.';
    }
    return read;
  }
  GameState state;
  platform::WebKeyState keys;
  PageBridge bridge{state, [] { return 77u; }, keys, {[](const LcdFeed::Rows&, const LcdInfo&) {}, nullptr}};
};

TEST_F(PageBridgeTest, PressesWaitingWhenGameOverOrTheTitleComesAreForgotten) {
  bridge.feed().onSeedFromClock();
  print(2, 1, "LEVEL 2");
  tap("Digit1");
  tap("Digit2");
  EXPECT_EQ(polls(1), "1");
  // GAME OVER shows: the 2 waiting is dropped; a tap after it counts.
  state.Level = 2;
  state.DealScore = -4;
  bridge.feed().onClear();
  print(4, 0, "GAME OVER");
  EXPECT_EQ(polls(3), "...");
  tap("Digit3");
  tap("Digit4");
  EXPECT_EQ(polls(4), "3.4.") << "only the screen's coming forgets";
  // The title likewise.
  tap("Digit1");
  tap("Digit2");
  EXPECT_EQ(polls(1), "1");
  bridge.feed().onClear();
  print(6, 1, "\xE9Speed\xE8");
  EXPECT_EQ(polls(3), "...");
  EXPECT_TRUE(bridge.feed().info().title);
  EXPECT_EQ(bridge.feed().info().deal, 77u) << "the random source read at the title";
}

}  // namespace
}  // namespace tq::web
