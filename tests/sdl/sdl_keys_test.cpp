// Tests of the SDL backend's key table: physical keys as Windows virtual-key codes.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/sdl/sdl_keys.h"

namespace tq::platform {
namespace {

struct KeyCase {
  int scancode;
  int vk;
};

TEST(SdlKeyMap, PhysicalKeysGiveTheirVirtualKeyCodes) {
  const KeyCase cases[] = {
      {SDL_SCANCODE_A, 0x41}, {SDL_SCANCODE_M, 0x4D}, {SDL_SCANCODE_Z, 0x5A},
      {SDL_SCANCODE_1, 0x31}, {SDL_SCANCODE_9, 0x39}, {SDL_SCANCODE_0, 0x30},
      {SDL_SCANCODE_KP_1, 0x61}, {SDL_SCANCODE_KP_9, 0x69}, {SDL_SCANCODE_KP_0, 0x60},
      {SDL_SCANCODE_KP_MULTIPLY, 0x6A}, {SDL_SCANCODE_KP_PLUS, 0x6B},
      {SDL_SCANCODE_KP_MINUS, 0x6D}, {SDL_SCANCODE_KP_PERIOD, 0x6E},
      {SDL_SCANCODE_KP_DIVIDE, 0x6F}, {SDL_SCANCODE_RETURN, 0x0D}, {SDL_SCANCODE_KP_ENTER, 0x0D},
      {SDL_SCANCODE_SPACE, 0x20}, {SDL_SCANCODE_BACKSPACE, 0x08}, {SDL_SCANCODE_LEFT, 0x25},
      {SDL_SCANCODE_UP, 0x26}, {SDL_SCANCODE_RIGHT, 0x27}, {SDL_SCANCODE_DOWN, 0x28},
      {SDL_SCANCODE_LSHIFT, 0x10}, {SDL_SCANCODE_RSHIFT, 0x10}, {SDL_SCANCODE_CAPSLOCK, 0x14},
      // Punctuation by its place on a Japanese keyboard.
      {SDL_SCANCODE_SEMICOLON, 0xBB}, {SDL_SCANCODE_APOSTROPHE, 0xBA},
      {SDL_SCANCODE_COMMA, 0xBC}, {SDL_SCANCODE_MINUS, 0xBD}, {SDL_SCANCODE_PERIOD, 0xBE},
      {SDL_SCANCODE_SLASH, 0xBF}, {SDL_SCANCODE_LEFTBRACKET, 0xC0},
      {SDL_SCANCODE_RIGHTBRACKET, 0xDB}, {SDL_SCANCODE_BACKSLASH, 0xDD},
      {SDL_SCANCODE_NONUSHASH, 0xDD}, {SDL_SCANCODE_EQUALS, 0xDE},
      {SDL_SCANCODE_INTERNATIONAL3, 0xDC}, {SDL_SCANCODE_INTERNATIONAL1, 0xE2},
      // Keys the game has no use for.
      {SDL_SCANCODE_GRAVE, 0}, {SDL_SCANCODE_F1, 0}, {SDL_SCANCODE_LCTRL, 0},
      {SDL_SCANCODE_NUMLOCKCLEAR, 0}, {SDL_SCANCODE_TAB, 0}, {SDL_SCANCODE_UNKNOWN, 0},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(VirtualKeyOfScancode(c.scancode), c.vk)
        << SDL_GetScancodeName(static_cast<SDL_Scancode>(c.scancode));
  }
}

class SdlKeyStateTest : public ::testing::Test {
 protected:
  // Every virtual key that reads as held.
  std::vector<int> held() {
    std::vector<int> v;
    for (int vk = 0; vk < 256; ++vk) {
      if (keys.isKeyDown(vk)) v.push_back(vk);
    }
    EXPECT_EQ(keys.anyKeyDown(), !v.empty());
    return v;
  }
  SdlKeyState keys;
};

TEST_F(SdlKeyStateTest, KeyIsHeldFromPressToRelease) {
  keys.onKey(SDL_SCANCODE_A, true, false);
  EXPECT_EQ(held(), std::vector<int>{0x41});
  keys.onKey(SDL_SCANCODE_KP_5, true, false);
  EXPECT_EQ(held(), (std::vector<int>{0x41, 0x65}));
  keys.onKey(SDL_SCANCODE_A, false, false);
  EXPECT_EQ(held(), std::vector<int>{0x65});
}

TEST_F(SdlKeyStateTest, VirtualKeyOfTwoPhysicalKeysStaysHeldUntilBothAreUp) {
  keys.onKey(SDL_SCANCODE_LSHIFT, true, false);
  keys.onKey(SDL_SCANCODE_RSHIFT, true, false);
  keys.onKey(SDL_SCANCODE_LSHIFT, false, false);
  EXPECT_TRUE(keys.isKeyDown(0x10));
  keys.onKey(SDL_SCANCODE_RSHIFT, false, false);
  EXPECT_FALSE(keys.isKeyDown(0x10));

  keys.onKey(SDL_SCANCODE_KP_ENTER, true, false);
  keys.onKey(SDL_SCANCODE_RETURN, true, false);
  keys.onKey(SDL_SCANCODE_RETURN, false, false);
  EXPECT_TRUE(keys.isKeyDown(0x0D));
  keys.onKey(SDL_SCANCODE_KP_ENTER, false, false);
  EXPECT_FALSE(keys.isKeyDown(0x0D));
}

TEST_F(SdlKeyStateTest, RepeatsAndDoubledEventsChangeNothing) {
  keys.onKey(SDL_SCANCODE_B, true, true);  // a repeat never starts a key
  EXPECT_TRUE(held().empty());

  // A second press of a held key is not a second key: one release frees it.
  keys.onKey(SDL_SCANCODE_LSHIFT, true, false);
  keys.onKey(SDL_SCANCODE_LSHIFT, true, false);
  keys.onKey(SDL_SCANCODE_LSHIFT, false, false);
  EXPECT_FALSE(keys.isKeyDown(0x10));

  // A release of a key that is not held must not free the other Shift.
  keys.onKey(SDL_SCANCODE_RSHIFT, true, false);
  keys.onKey(SDL_SCANCODE_LSHIFT, false, false);
  EXPECT_TRUE(keys.isKeyDown(0x10));
}

TEST_F(SdlKeyStateTest, LosingTheFocusReleasesEverythingAndKeysWorkAfterwards) {
  keys.onKey(SDL_SCANCODE_A, true, false);
  keys.onKey(SDL_SCANCODE_LSHIFT, true, false);
  keys.onKey(SDL_SCANCODE_RSHIFT, true, false);
  keys.releaseAll();
  EXPECT_TRUE(held().empty());

  // The late key-up of a key held at the focus loss must not unbalance it.
  keys.onKey(SDL_SCANCODE_LSHIFT, false, false);
  keys.onKey(SDL_SCANCODE_LSHIFT, true, false);
  EXPECT_TRUE(keys.isKeyDown(0x10));
  keys.onKey(SDL_SCANCODE_LSHIFT, false, false);
  EXPECT_TRUE(held().empty());
}

// The mouse and each finger hold a drawn key as a key of the keyboard would,
// beside the keyboard and each other, and go with the focus like keys.
TEST_F(SdlKeyStateTest, PointersHoldKeysBesideTheKeyboard) {
  const std::int64_t mouse = -1, finger = 7;
  keys.holdByPointer(mouse, 0x61);
  EXPECT_EQ(held(), std::vector<int>{0x61});
  keys.onKey(SDL_SCANCODE_KP_1, true, false);  // the same key on the keyboard
  keys.releasePointer(mouse);
  EXPECT_EQ(held(), std::vector<int>{0x61}) << "the keyboard still holds it";
  keys.onKey(SDL_SCANCODE_KP_1, false, false);
  EXPECT_TRUE(held().empty());

  keys.holdByPointer(finger, 0x20);
  keys.holdByPointer(mouse, 0x32);
  keys.holdByPointer(mouse, 0x33);  // moved to another key: one key per pointer
  EXPECT_EQ(held(), (std::vector<int>{0x20, 0x33}));
  keys.holdByPointer(finger, 0);  // onto a gap: holds nothing
  keys.releasePointer(finger);    // a second release changes nothing
  EXPECT_EQ(held(), std::vector<int>{0x33});

  keys.releaseAll();
  EXPECT_TRUE(held().empty());
  keys.releasePointer(mouse);  // the button let go after the focus went
  keys.holdByPointer(mouse, 0x31);
  EXPECT_EQ(held(), std::vector<int>{0x31});
}

TEST_F(SdlKeyStateTest, UnmappedKeysAndCodesOutOfRangeAreNeverHeld) {
  keys.onKey(SDL_SCANCODE_GRAVE, true, false);
  keys.onKey(SDL_SCANCODE_F1, true, false);
  keys.onKey(-1, true, false);
  keys.onKey(100000, true, false);
  EXPECT_TRUE(held().empty());
  EXPECT_FALSE(keys.isKeyDown(-1));
  EXPECT_FALSE(keys.isKeyDown(256));
}

}  // namespace
}  // namespace tq::platform
