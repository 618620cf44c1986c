// The drawn keys' table that the backends compile in: each key of the layout
// presses the right virtual key everywhere on its cap, the gaps press none, and
// the table belongs to the device picture that was built with it.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "keyboard_layout.h"
#include "platform/kit/drawn_keys.h"
#include "resource_files.h"

namespace tq::test {
namespace {

using platform::DrawnKeyAt;
using platform::GeneratedKeyboard;

std::vector<resgen::KeyCap> LayoutKeys() {
  std::ifstream file(TQ_KEYBOARD_LAYOUT, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  std::vector<resgen::KeyCap> keys;
  EXPECT_EQ(resgen::parseKeyboardLayout(text.str(), keys), "");
  return keys;
}

TEST(DrawnKeys, EachCapPressesItsKeyAndTheGapsNone) {
  // A PC keyboard's key for each legend (the number block's are the number
  // pad's); legends that no PC key has press nothing.
  const std::map<std::pair<std::string, std::string>, int> expected = {
      {{"Q", "dark"}, 'Q'},    {{"A", "dark"}, 'A'},      {{"M", "dark"}, 'M'},
      {{"SPACE", "dark"}, 0x20}, {{"ENTER", "accent"}, 0x0D}, {{"SHIFT", "accent"}, 0x10},
      {{"0", "light"}, 0x60},  {{"1", "light"}, 0x61},    {{"4", "light"}, 0x64},
      {{"9", "light"}, 0x69},  {{".", "light"}, 0x6E},    {{".", "dark"}, 0xBE},
      {{"/", "light"}, 0x6F},  {{"/", "dark"}, 0xBF},     {{"+", "light"}, 0x6B},
      {{"\x7F", "fn"}, 0x25},  {{"\x80", "fn"}, 0x27},    {{"\x81", "fn"}, 0x26},
      {{"\x82", "fn"}, 0x28},  {{"OFF", "fn"}, 0},        {{"MODE", "fn"}, 0},
      {{"(", "dark"}, 0},      {{"=", "light"}, 0},       {{"DEF", "dark"}, 0},
  };
  const auto& keyboard = GeneratedKeyboard();
  std::size_t checked = 0;
  for (const resgen::KeyCap& k : LayoutKeys()) {
    SCOPED_TRACE(k.legend + " (" + k.style + ")");
    const int vk = DrawnKeyAt(keyboard, k.x + k.width / 2, k.y + k.height / 2);
    if (auto it = expected.find({k.legend, k.style}); it != expected.end()) {
      EXPECT_EQ(vk, it->second);
      ++checked;
    }
    // The whole cap presses the same key, and the pixel beside it none.
    EXPECT_EQ(DrawnKeyAt(keyboard, k.x, k.y), vk);
    EXPECT_EQ(DrawnKeyAt(keyboard, k.x + k.width - 1, k.y + k.height - 1), vk);
    EXPECT_EQ(DrawnKeyAt(keyboard, k.x - 1, k.y + k.height / 2), 0);
    EXPECT_EQ(DrawnKeyAt(keyboard, k.x + k.width, k.y + k.height / 2), 0);
    EXPECT_EQ(DrawnKeyAt(keyboard, k.x + k.width / 2, k.y + k.height), 0);
  }
  EXPECT_EQ(checked, expected.size()) << "a legend of the table is not in the layout";
  EXPECT_EQ(DrawnKeyAt(keyboard, 400, 150), 0) << "the display";
  EXPECT_EQ(DrawnKeyAt(keyboard, -5, -5), 0);
}

TEST(DrawnKeys, BelongToTheBuiltDevicePicture) {
  const auto picture = readBytes(gamePath("res/chr/TQ-316.g_"));
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(GeneratedKeyboard().pictureHash, platform::PictureHash(picture->data(), picture->size()));
  std::vector<std::uint8_t> other = *picture;
  other[other.size() / 2] ^= 1;  // a user's own picture, one byte off
  EXPECT_NE(GeneratedKeyboard().pictureHash, platform::PictureHash(other.data(), other.size()));
}

}  // namespace
}  // namespace tq::test
