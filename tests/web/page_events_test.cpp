// Tests of the page's events in the browser backend: hiding the page stops the
// game's clock and releases every key, showing it again restarts the clock
// where it stood; and the paused clock alone.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/kit/physical_keys.h"
#include "platform/web/page_events.h"
#include "platform/web/paused_clock.h"
#include "platform/web/web_keys.h"

namespace tq::platform::web {
namespace {

// Page time in ms as the event's (seconds, microseconds).
struct At {
  int s, us;
  explicit At(double ms) : s(static_cast<int>(ms / 1000)), us(static_cast<int>((ms - 1000.0 * s) * 1000)) {}
};

TEST(PausedClock, NoTickAdvancesWhileHiddenAndTheClockGoesOnFromWhereItStood) {
  PausedClock clock;
  EXPECT_DOUBLE_EQ(clock.gameTime(1234.5), 1234.5);
  clock.hide(2000);
  for (double now : {2000.0, 2000.4, 3000.0, 60000.0, 4e9}) EXPECT_DOUBLE_EQ(clock.gameTime(now), 2000) << now;
  clock.show(9000);
  EXPECT_DOUBLE_EQ(clock.gameTime(9000), 2000);
  EXPECT_DOUBLE_EQ(clock.gameTime(9010.25), 2010.25);
  // A second stretch adds to the first.
  clock.hide(10000);
  EXPECT_DOUBLE_EQ(clock.gameTime(12000), 3000);
  clock.show(12500);
  EXPECT_DOUBLE_EQ(clock.gameTime(13000), 3500);
}

TEST(PausedClock, RepeatedChangesAndAShowDatedBeforeItsHideNeverMoveTheClockBack) {
  PausedClock clock;
  clock.show(500);  // shown already
  EXPECT_DOUBLE_EQ(clock.gameTime(1000), 1000);
  clock.hide(1000);
  clock.hide(4000);  // hidden already: the first hiding counts
  EXPECT_TRUE(clock.hidden());
  EXPECT_DOUBLE_EQ(clock.gameTime(5000), 1000);
  clock.show(800);
  EXPECT_FALSE(clock.hidden());
  EXPECT_DOUBLE_EQ(clock.gameTime(1001), 1001);
}

class PageEventsTest : public ::testing::Test {
 protected:
  EventEffect key(const char* code, bool down, int source = 0) {
    return events.apply(down ? kKeyDown : kKeyUp, PhysicalKeyOfCode(code), source);
  }
  EventEffect visibility(EventKind kind, double ms) {
    const At at(ms);
    return events.apply(kind, at.s, at.us);
  }
  WebKeyState keys;
  PausedClock clock;
  PageEvents events{keys, clock};
};

TEST_F(PageEventsTest, HidingReleasesEveryKeyAndUnpolledTapAndStopsTheClock) {
  key("Digit1", true);
  key("Digit2", true, 1);
  key("Digit3", true);
  key("Digit3", false);  // a tap not yet polled
  const EventEffect hidden = visibility(kHidden, 61234.567);
  EXPECT_EQ(hidden.paused, 1);
  EXPECT_FALSE(keys.anyKeyDown());
  for (int vk : {0x31, 0x32, 0x33}) EXPECT_FALSE(keys.isKeyDown(vk)) << vk;
  EXPECT_TRUE(clock.hidden());
  EXPECT_NEAR(clock.gameTime(1e6), 61234.567, 1e-3);

  EXPECT_EQ(visibility(kHidden, 70000).paused, -1);  // no second pause
  EXPECT_NEAR(clock.gameTime(1e6), 61234.567, 1e-3);

  const EventEffect shown = visibility(kShown, 90000.25);
  EXPECT_EQ(shown.paused, 0);
  EXPECT_NEAR(clock.gameTime(90000.25), 61234.567, 1e-3);
  EXPECT_NEAR(clock.gameTime(90010.25), 61244.567, 1e-3);
  EXPECT_EQ(visibility(kShown, 95000).paused, -1);

  // Keys work again, and a late release of a key held at the hiding is harmless.
  key("Digit1", false);
  key("Digit1", true);
  EXPECT_TRUE(keys.isKeyDown(0x31));
}

TEST_F(PageEventsTest, LosingTheFocusReleasesEverythingButLeavesTheClockRunning) {
  key("KeyA", true);
  key("KeyB", true);
  key("KeyB", false);
  const EventEffect blur = events.apply(kBlur, 0, 0);
  EXPECT_EQ(blur.paused, -1);
  EXPECT_FALSE(keys.anyKeyDown());
  EXPECT_FALSE(clock.hidden());
}

TEST_F(PageEventsTest, EachEventAsksTheWindowForItsOwnStep) {
  struct Case {
    int kind;
    bool paint, close;
  };
  const Case cases[] = {{kPaint, true, false}, {kFocus, false, false}, {kKeyDown, false, false},
                        {kClose, false, true}, {99, false, false}};
  for (const Case& c : cases) {
    const EventEffect e = events.apply(c.kind, PhysicalKeyOfCode("KeyQ"), 0);
    EXPECT_EQ(e.paint, c.paint) << c.kind;
    EXPECT_EQ(e.close, c.close) << c.kind;
    EXPECT_EQ(e.paused, -1) << c.kind;
  }
}

}  // namespace
}  // namespace tq::platform::web
