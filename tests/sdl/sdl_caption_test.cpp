// Tests of the SDL backend's window titles: the program's single-byte text as UTF-8.
#include <gtest/gtest.h>

#include "platform/sdl/sdl_caption.h"

namespace tq::platform {
namespace {

TEST(SdlWindowTitle, AsciiStaysKatakanaBecomesUtf8AndTheRestIsMarked) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"TQ-316 SPEED", "TQ-316 SPEED"},
      {" ~", " ~"},
      {"\xA1", "\xEF\xBD\xA1"},  // the first half-width katakana code, U+FF61
      {"\xB1\xDD", "\xEF\xBD\xB1\xEF\xBE\x9D"},  // where the second byte turns over
      {"\xDF", "\xEF\xBE\x9F"},  // the last one, U+FF9F
      {"\x7F\x80\xA0\xE0\xFF\t", "??????"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(WindowTitleUtf8(c.in), c.out) << c.in;
  EXPECT_EQ(WindowTitleUtf8(nullptr), "");
}

}  // namespace
}  // namespace tq::platform
