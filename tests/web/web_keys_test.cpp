// Tests of the browser backend's keys: KeyboardEvent.code names through the
// shared key table, the held state fed by the keyboard and the page's buttons,
// and presses let go of before the game polled them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/kit/physical_keys.h"
#include "platform/web/web_keys.h"

namespace tq::platform {
namespace {

using Source = WebKeyState::Source;

struct CodeCase {
  const char* code;
  int vk;  // 0: not a key of the game
};

TEST(WebKeyCodes, BrowserCodeNamesGiveTheVirtualKeysOfTheirPlaces) {
  const CodeCase cases[] = {
      {"KeyA", 0x41}, {"KeyZ", 0x5A}, {"Digit1", 0x31}, {"Digit0", 0x30}, {"Numpad0", 0x60},
      {"Numpad5", 0x65}, {"NumpadMultiply", 0x6A}, {"NumpadAdd", 0x6B},
      {"NumpadSubtract", 0x6D}, {"NumpadDecimal", 0x6E}, {"NumpadDivide", 0x6F},
      {"Enter", 0x0D}, {"NumpadEnter", 0x0D}, {"Space", 0x20}, {"Backspace", 0x08},
      {"ArrowLeft", 0x25}, {"ArrowUp", 0x26}, {"ArrowRight", 0x27}, {"ArrowDown", 0x28},
      {"ShiftLeft", 0x10}, {"ShiftRight", 0x10}, {"CapsLock", 0x14},
      // Punctuation by its place on a Japanese keyboard.
      {"Semicolon", 0xBB}, {"Quote", 0xBA}, {"Comma", 0xBC}, {"Minus", 0xBD},
      {"Period", 0xBE}, {"Slash", 0xBF}, {"BracketLeft", 0xC0}, {"BracketRight", 0xDB},
      {"Backslash", 0xDD}, {"Equal", 0xDE}, {"IntlYen", 0xDC}, {"IntlRo", 0xE2},
      // Keys the game has no use for, and names no browser sends.
      {"Backquote", 0}, {"F1", 0}, {"ControlLeft", 0}, {"Tab", 0}, {"NumLock", 0},
      {"keya", 0}, {"", 0},
  };
  for (const CodeCase& c : cases) {
    WebKeyState keys;
    keys.onKey(PhysicalKeyOfCode(c.code), true, Source::Keyboard);
    std::vector<int> held;
    for (int vk = 0; vk < 256; ++vk) {
      if (keys.isKeyDown(vk)) held.push_back(vk);
    }
    EXPECT_EQ(held, c.vk != 0 ? std::vector<int>{c.vk} : std::vector<int>{}) << c.code;
    EXPECT_EQ(keys.anyKeyDown(), c.vk != 0) << c.code;
  }
}

TEST(WebKeyCodes, EachNameBelongsToOneRow) {
  // The page finds a key's row by its name: a name given twice would hide a row.
  for (std::size_t row = 0; row < kPhysicalKeyCount; ++row) {
    if (kPhysicalKeys[row].code.empty()) continue;
    EXPECT_EQ(PhysicalKeyOfCode(kPhysicalKeys[row].code), static_cast<int>(row))
        << kPhysicalKeys[row].code;
  }
}

class WebKeyStateTest : public ::testing::Test {
 protected:
  static int Row(const char* code) { return PhysicalKeyOfCode(code); }
  WebKeyState keys;
};

TEST_F(WebKeyStateTest, AKeyHeldOnTheKeyboardAndOnAButtonStaysDownUntilBothLetGo) {
  // The press read first, so that only the count of holders keeps it down.
  keys.onKey(Row("Digit2"), true, Source::Keyboard);
  keys.onKey(Row("Digit2"), true, Source::Button);
  EXPECT_TRUE(keys.isKeyDown(0x32));
  keys.onKey(Row("Digit2"), false, Source::Keyboard);
  EXPECT_TRUE(keys.isKeyDown(0x32));
  EXPECT_TRUE(keys.anyKeyDown());
  keys.onKey(Row("Digit2"), false, Source::Button);
  EXPECT_FALSE(keys.isKeyDown(0x32));
  EXPECT_FALSE(keys.anyKeyDown());

  // Two physical keys of one virtual key, likewise.
  keys.onKey(Row("ShiftLeft"), true, Source::Keyboard);
  keys.onKey(Row("ShiftRight"), true, Source::Keyboard);
  EXPECT_TRUE(keys.isKeyDown(0x10));
  keys.onKey(Row("ShiftLeft"), false, Source::Keyboard);
  EXPECT_TRUE(keys.isKeyDown(0x10));
  keys.onKey(Row("ShiftRight"), false, Source::Keyboard);
  EXPECT_FALSE(keys.isKeyDown(0x10));
}

TEST_F(WebKeyStateTest, DoubledPressesStrayReleasesAndBadRowsChangeNothing) {
  keys.onKey(Row("KeyA"), true, Source::Keyboard);
  EXPECT_TRUE(keys.isKeyDown(0x41));  // seen, so the release below counts at once
  keys.onKey(Row("KeyA"), true, Source::Keyboard);
  keys.onKey(Row("KeyA"), false, Source::Keyboard);
  EXPECT_FALSE(keys.isKeyDown(0x41));

  keys.onKey(Row("Digit1"), true, Source::Button);
  keys.onKey(Row("Digit1"), false, Source::Keyboard);  // the keyboard never held it
  EXPECT_TRUE(keys.isKeyDown(0x31));

  WebKeyState fresh;
  fresh.onKey(-1, true, Source::Keyboard);
  fresh.onKey(static_cast<int>(kPhysicalKeyCount), true, Source::Keyboard);
  EXPECT_FALSE(fresh.anyKeyDown());
  EXPECT_FALSE(fresh.isKeyDown(-1));
  EXPECT_FALSE(fresh.isKeyDown(256));
}

TEST_F(WebKeyStateTest, LosingTheFocusReleasesEverythingAndKeysWorkAfterwards) {
  keys.onKey(Row("KeyA"), true, Source::Keyboard);
  keys.onKey(Row("Digit3"), true, Source::Button);
  keys.onKey(Row("ShiftLeft"), true, Source::Keyboard);
  keys.releaseAll();
  EXPECT_FALSE(keys.anyKeyDown());
  for (int vk : {0x41, 0x33, 0x10}) EXPECT_FALSE(keys.isKeyDown(vk)) << vk;

  // The late release of a key held at the focus loss must not unbalance it.
  keys.onKey(Row("ShiftLeft"), false, Source::Keyboard);
  keys.onKey(Row("ShiftLeft"), true, Source::Keyboard);
  EXPECT_TRUE(keys.isKeyDown(0x10));
  keys.onKey(Row("ShiftLeft"), false, Source::Keyboard);
  EXPECT_FALSE(keys.anyKeyDown());
}

// A poll is a read of the key after the events came: what the game sees.
struct TapCase {
  const char* what;
  // The events delivered before each poll: +row press, -row release (keyboard).
  std::vector<std::vector<int>> batches;
  std::vector<bool> polls;  // isKeyDown('1') at the poll after each batch
};

TEST_F(WebKeyStateTest, APressLetGoOfBeforeItsPollIsHeldAtThatPollAndReleasedAtTheNext) {
  const int k = Row("Digit1") + 1;  // +1 so that row 0 would have a sign too
  const TapCase cases[] = {
      {"a tap within one batch", {{+k, -k}, {}, {}}, {true, false, false}},
      {"held over polls, as always", {{+k}, {}, {-k}, {}}, {true, true, false, false}},
      {"a press seen, then its release", {{+k}, {-k}}, {true, false}},
      {"a second tap of a held key", {{+k}, {-k, +k, -k}, {}}, {true, true, false}},
      {"two taps in one batch count once", {{+k, -k, +k, -k}, {}}, {true, false}},
      {"a tap, then a press in the next batch", {{+k, -k}, {+k}, {-k}, {}}, {true, true, false, false}},
      {"a release of a key never pressed", {{-k}, {}}, {false, false}},
  };
  for (const TapCase& c : cases) {
    WebKeyState fresh;
    ASSERT_EQ(c.batches.size(), c.polls.size()) << c.what;
    for (std::size_t i = 0; i < c.batches.size(); ++i) {
      for (int e : c.batches[i]) fresh.onKey(std::abs(e) - 1, e > 0, Source::Keyboard);
      EXPECT_EQ(fresh.anyKeyDown(), c.polls[i]) << c.what << ", poll " << i;
      EXPECT_EQ(fresh.isKeyDown(0x31), c.polls[i]) << c.what << ", poll " << i;
    }
  }
}

TEST_F(WebKeyStateTest, TapsOfSeveralKeysInOneBatchEachCountAtTheirOwnPoll) {
  // The game's scan stops at the first key held, so the second tap waits for
  // the next scan; and a tap on a button is a tap like any other.
  keys.onKey(Row("Digit1"), true, Source::Button);
  keys.onKey(Row("Digit1"), false, Source::Button);
  keys.onKey(Row("Digit2"), true, Source::Keyboard);
  keys.onKey(Row("Digit2"), false, Source::Keyboard);
  EXPECT_TRUE(keys.isKeyDown(0x31));
  EXPECT_TRUE(keys.anyKeyDown());
  EXPECT_FALSE(keys.isKeyDown(0x31));
  EXPECT_TRUE(keys.isKeyDown(0x32));
  EXPECT_FALSE(keys.isKeyDown(0x32));
  EXPECT_FALSE(keys.anyKeyDown());
}

TEST_F(WebKeyStateTest, APressOnASecondSourceOfAHeldKeyIsNoNewPress) {
  keys.onKey(Row("Digit3"), true, Source::Keyboard);
  EXPECT_TRUE(keys.isKeyDown(0x33));
  keys.onKey(Row("Digit3"), true, Source::Button);
  keys.onKey(Row("Digit3"), false, Source::Button);
  keys.onKey(Row("Digit3"), false, Source::Keyboard);
  EXPECT_FALSE(keys.isKeyDown(0x33));
}

TEST_F(WebKeyStateTest, LosingTheFocusForgetsTapsNotYetPolledToo) {
  keys.onKey(Row("KeyA"), true, Source::Keyboard);
  keys.onKey(Row("KeyA"), false, Source::Keyboard);
  keys.onKey(Row("Digit4"), true, Source::Button);
  keys.releaseAll();
  EXPECT_FALSE(keys.anyKeyDown());
  EXPECT_FALSE(keys.isKeyDown(0x41));
  EXPECT_FALSE(keys.isKeyDown(0x34));
}

}  // namespace
}  // namespace tq::platform
