// Tests of the page's events in the browser backend: hiding the page or
// opening a menu stops the game's clock and releases every key, and the clock
// goes on where it stood when neither is left; and the paused clock alone.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/kit/physical_keys.h"
#include "platform/web/page_events.h"
#include "platform/web/paused_clock.h"
#include "platform/web/web_keys.h"

namespace tq::platform::web {
namespace {

TEST(PausedClock, NoTickAdvancesWhilePausedAndTheClockGoesOnFromWhereItStood) {
  PausedClock clock;
  EXPECT_DOUBLE_EQ(clock.gameTime(1234.5), 1234.5);
  clock.pause(2000);
  for (double now : {2000.0, 2000.4, 3000.0, 60000.0, 4e9}) EXPECT_DOUBLE_EQ(clock.gameTime(now), 2000) << now;
  clock.resume(9000);
  EXPECT_DOUBLE_EQ(clock.gameTime(9000), 2000);
  EXPECT_DOUBLE_EQ(clock.gameTime(9010.25), 2010.25);
  // A second stretch adds to the first.
  clock.pause(10000);
  EXPECT_DOUBLE_EQ(clock.gameTime(12000), 3000);
  clock.resume(12500);
  EXPECT_DOUBLE_EQ(clock.gameTime(13000), 3500);
}

TEST(PausedClock, RepeatedChangesAndAShowDatedBeforeItsHideNeverMoveTheClockBack) {
  PausedClock clock;
  clock.resume(500);  // running already
  EXPECT_DOUBLE_EQ(clock.gameTime(1000), 1000);
  clock.pause(1000);
  clock.pause(4000);  // paused already: the first pause counts
  EXPECT_TRUE(clock.paused());
  EXPECT_DOUBLE_EQ(clock.gameTime(5000), 1000);
  clock.resume(800);
  EXPECT_FALSE(clock.paused());
  EXPECT_DOUBLE_EQ(clock.gameTime(1001), 1001);
}

class PageEventsTest : public ::testing::Test {
 protected:
  EventEffect key(const char* code, bool down, int source = 0, double at = 0) {
    return events.apply(down ? kKeyDown : kKeyUp, PhysicalKeyOfCode(code), source, at);
  }
  EventEffect change(EventKind kind, double at) { return events.apply(kind, 0, 0, at); }
  // What the game's next poll reads of the key.
  bool held(int vk) {
    keys.nextPoll(0);
    return keys.isKeyDown(vk);
  }
  WebKeyState keys;
  PausedClock clock;
  PageEvents events{keys, clock};
};

TEST_F(PageEventsTest, HidingReleasesEveryKeyAndWaitingTapAndStopsTheClock) {
  key("Digit1", true);
  key("Digit2", true, 1);
  key("Digit3", true);
  key("Digit3", false);  // a tap not yet polled
  const EventEffect hidden = change(kHidden, 61234.567);
  EXPECT_EQ(hidden.paused, 1);
  EXPECT_TRUE(hidden.focusOrKey);
  for (int vk : {0x31, 0x32, 0x33}) EXPECT_FALSE(held(vk)) << vk;
  EXPECT_TRUE(clock.paused());
  EXPECT_DOUBLE_EQ(clock.gameTime(1e6), 61234.567);

  EXPECT_EQ(change(kHidden, 70000).paused, -1);  // no second pause
  EXPECT_DOUBLE_EQ(clock.gameTime(1e6), 61234.567);

  const EventEffect shown = change(kShown, 90000.25);
  EXPECT_EQ(shown.paused, 0);
  EXPECT_DOUBLE_EQ(clock.gameTime(90000.25), 61234.567);
  EXPECT_DOUBLE_EQ(clock.gameTime(90010.25), 61244.567);
  EXPECT_EQ(change(kShown, 95000).paused, -1);

  // Keys work again, and a late release of a key held at the hiding is harmless.
  key("Digit1", false);
  key("Digit1", true);
  EXPECT_TRUE(held(0x31));
}

TEST_F(PageEventsTest, AMenuPausesLikeAHiddenPageAndTheGameGoesOnOnlyWhenNeitherIsLeft) {
  struct Step {
    EventKind kind;
    double at;
    int paused;  // the effect's
  };
  // A menu opened, the page hidden over it, the menu closed while hidden
  // (the game stays paused), the page shown: one stretch from 1000 to 9000.
  const Step steps[] = {{kMenuOpen, 1000, 1}, {kHidden, 3000, -1}, {kMenuClosed, 5000, -1},
                        {kMenuClosed, 5500, -1}, {kShown, 9000, 0}, {kMenuOpen, 12000, 1},
                        {kMenuClosed, 12500, 0}};
  for (const Step& s : steps) EXPECT_EQ(change(s.kind, s.at).paused, s.paused) << s.kind << " at " << s.at;
  EXPECT_FALSE(clock.paused());
  EXPECT_DOUBLE_EQ(clock.gameTime(13000), 13000 - 8000 - 500);
}

TEST_F(PageEventsTest, KeysPressedWhileAMenuIsOpenAreTheMenusNotTheGames) {
  key("Digit1", true, 0, 10);
  EXPECT_TRUE(held(0x31));
  change(kMenuOpen, 20);
  EXPECT_FALSE(held(0x31)) << "released at the opening";
  key("Digit2", true, 0, 30);  // Enter on the menu's button, say
  key("Digit2", false, 0, 40);
  key("Digit1", false, 0, 50);
  change(kMenuClosed, 60);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(held(0x32)) << i;
  key("Digit3", true, 0, 70);
  EXPECT_TRUE(held(0x33));
}

TEST_F(PageEventsTest, LosingTheFocusReleasesEverythingButLeavesTheClockRunning) {
  key("KeyA", true);
  key("KeyB", true);
  key("KeyB", false);
  const EventEffect blur = events.apply(kBlur, 0, 0, 0);
  EXPECT_TRUE(blur.focusOrKey);
  EXPECT_EQ(blur.paused, -1);
  EXPECT_FALSE(held(0x41));
  EXPECT_FALSE(held(0x42));
  EXPECT_FALSE(clock.paused());
}

TEST_F(PageEventsTest, EachEventAsksTheWindowForItsOwnStep) {
  struct Case {
    int kind;
    bool paint, focusOrKey, close;
  };
  const Case cases[] = {{kPaint, true, false, false}, {kFocus, false, true, false},
                        {kKeyDown, false, true, false}, {kClose, false, false, true},
                        {99, false, false, false}};
  for (const Case& c : cases) {
    const EventEffect e = events.apply(c.kind, PhysicalKeyOfCode("KeyQ"), 0, 0);
    EXPECT_EQ(e.paint, c.paint) << c.kind;
    EXPECT_EQ(e.focusOrKey, c.focusOrKey) << c.kind;
    EXPECT_EQ(e.close, c.close) << c.kind;
    EXPECT_EQ(e.paused, -1) << c.kind;
  }
}

}  // namespace
}  // namespace tq::platform::web
