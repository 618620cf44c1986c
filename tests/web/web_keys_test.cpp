// Tests of the browser backend's keys: KeyboardEvent.code names through the
// shared key table, and the held state fed by the keyboard and the page's buttons.
#include <gtest/gtest.h>

#include <vector>

#include "platform/physical_keys.h"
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
  keys.onKey(Row("Digit2"), true, Source::Keyboard);
  keys.onKey(Row("Digit2"), true, Source::Button);
  keys.onKey(Row("Digit2"), false, Source::Keyboard);
  EXPECT_TRUE(keys.isKeyDown(0x32));
  keys.onKey(Row("Digit2"), false, Source::Button);
  EXPECT_FALSE(keys.isKeyDown(0x32));
  EXPECT_FALSE(keys.anyKeyDown());

  // Two physical keys of one virtual key, likewise.
  keys.onKey(Row("ShiftLeft"), true, Source::Keyboard);
  keys.onKey(Row("ShiftRight"), true, Source::Keyboard);
  keys.onKey(Row("ShiftLeft"), false, Source::Keyboard);
  EXPECT_TRUE(keys.isKeyDown(0x10));
  keys.onKey(Row("ShiftRight"), false, Source::Keyboard);
  EXPECT_FALSE(keys.isKeyDown(0x10));
}

TEST_F(WebKeyStateTest, DoubledPressesStrayReleasesAndBadRowsChangeNothing) {
  keys.onKey(Row("KeyA"), true, Source::Keyboard);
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

}  // namespace
}  // namespace tq::platform
