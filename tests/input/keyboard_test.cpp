// The polled keyboard: scan order, the KeyMap's columns, caps and shift; and the timer.
#include <gtest/gtest.h>

#include <set>

#include "input/keyboard.h"
#include "input/move_timer.h"

namespace tq {
namespace {

class HeldKeys final : public platform::KeyState {
 public:
  bool isKeyDown(int vk) override { return held.count(vk) > 0; }
  std::set<int> held;
};

class KeyboardTest : public ::testing::Test {
 protected:
  KeyboardTest() { keyboard.fillKeyMap(); }
  int read(std::set<int> keys) {
    held.held = std::move(keys);
    Text t = keyboard.readKey();
    EXPECT_EQ(t.size(), 1u);
    return static_cast<unsigned char>(t[0]);
  }
  HeldKeys held;
  Keyboard keyboard{held};
};

constexpr int kShift = 0x10, kCaps = 0x14;

TEST_F(KeyboardTest, NoKeyGivesTheCodeZeroTextWhichEqualsTheEmptyText) {
  held.held = {};
  Text t = keyboard.readKey();
  EXPECT_EQ(t, Text(1, '\0'));
  EXPECT_TRUE(TextEquals(t, ""));
}

TEST_F(KeyboardTest, ScanOrderDecidesBetweenHeldKeys) {
  struct Case {
    std::set<int> keys;
    int code;
  };
  const Case cases[] = {
      {{0x26, 'A'}, 0},        // an arrow first, and it has no character
      {{0x20, 'A'}, ' '},      // Space before the letters
      {{'A', '1'}, '1'},       // 0x31 before 0x41
      {{0x0D, 0x20}, 13},      // Enter before Space
      {{0x08, '0'}, 8},        // Backspace before the digits
      {{0x65}, '5'},           // pad 5 reads as the top-row 5
      {{0x6C, 0xBA}, 0},       // the pad separator hides later keys
      {{0x6A, 0xBC}, '*'},
      {{0xDE, 0xC0}, '@'},
      {{0xDC}, '\\'},
      {{kShift}, 0},           // SHIFT alone
      {{0x90}, 0},             // a key the scan never looks at
  };
  for (const auto& c : cases) EXPECT_EQ(read(c.keys), c.code) << *c.keys.begin();
}

TEST_F(KeyboardTest, ShiftAndCapsChooseTheColumn) {
  EXPECT_EQ(read({'A'}), 'A');
  EXPECT_EQ(read({'A', kShift}), 'a');
  EXPECT_EQ(read({0x65, kShift}), '%');  // pad 5 with SHIFT: the top-row 5's symbol
  EXPECT_EQ(read({'2', kShift}), '"');
  EXPECT_EQ(read({0xBA, kShift}), '*');
  EXPECT_EQ(read({kCaps}), 0);  // a read with only CAPS LOCK held toggles and gives 0
  EXPECT_EQ(keyboard.capsMode(), 1);
  EXPECT_EQ(read({'A'}), 'a');
  EXPECT_EQ(read({'A', kShift}), 'A');
  EXPECT_EQ(read({'2', kShift}), '"');  // caps changes letters only
}

TEST_F(KeyboardTest, CapsLockHeldThroughManyReadsTogglesOnce) {
  for (int i = 0; i < 5; ++i) read({kCaps, 'B'});
  EXPECT_EQ(keyboard.capsMode(), 1);
  read({});
  read({kCaps});
  EXPECT_EQ(keyboard.capsMode(), 0);
}

TEST_F(KeyboardTest, EveryLetterAndDigitRow) {
  for (int vk = 'A'; vk <= 'Z'; ++vk) {
    EXPECT_EQ(read({vk}), vk);
    EXPECT_EQ(read({vk, kShift}), vk + 32);
  }
  const char shifted[] = "0!\"#$%&'()";
  for (int d = 0; d <= 9; ++d) {
    EXPECT_EQ(read({'0' + d}), '0' + d);
    EXPECT_EQ(read({0x60 + d, kShift}), shifted[d]);
  }
}

class FakeClock final : public platform::Clock {
 public:
  platform::Tick tickCount() override { return now; }
  void sleep(std::uint32_t ms) override { now += ms; }
  platform::Tick now = 0;
};

TEST(MoveTimer, ElapsedAndAdvancedInWrappingArithmetic) {
  FakeClock clock;
  clock.now = 0xFFFFFF00u;
  MoveTimer timer(clock);
  timer.startTimer();
  EXPECT_EQ(timer.timerElapsed(0), 1);
  EXPECT_EQ(timer.timerElapsed(4500), 0);
  clock.sleep(4500);  // wraps past zero
  EXPECT_EQ(timer.timerElapsed(4500), 1);
  EXPECT_EQ(timer.timerElapsed(4501), 0);
  // A base in the future counts as long elapsed until the clock reaches it.
  timer.startTimer();
  timer.advanceTimer(99999);
  EXPECT_EQ(timer.timerElapsed(0xFFFFFFFFu - 99999), 1);
  clock.sleep(99998);
  EXPECT_EQ(timer.timerElapsed(4500), 1);
  clock.sleep(1);
  EXPECT_EQ(timer.timerElapsed(1), 0);
  clock.sleep(500);
  EXPECT_EQ(timer.timerElapsed(500), 1);
}

}  // namespace
}  // namespace tq
