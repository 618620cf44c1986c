// The headless backend's scripted keys: each key held over its ranges, and
// "any key down" in step with the keys one by one, as time runs and jumps back.
#include <gtest/gtest.h>

#include "platform/headless/headless_platform.h"

namespace tq::platform {
namespace {

TEST(HeadlessKeys, ScriptedAndHeldKeysAndAnyKeyDownAgree) {
  HeadlessPlatform::Options options;
  options.startTick = 0xFFFFFF00u;  // the clock wraps during the script
  HeadlessPlatform hp(options);
  // Out of order and overlapping, as tests add them.
  hp.holdKey('B', 300, 400);
  hp.holdKey('A', 100, 200);
  hp.holdKey('C', 150, 350);
  hp.holdKey('D', 600, 601);
  KeyState& keys = hp.platform().keys;
  auto expected = [](std::uint32_t t, int vk) {
    return (vk == 'A' && t >= 100 && t < 200) || (vk == 'B' && t >= 300 && t < 400) ||
           (vk == 'C' && t >= 150 && t < 350) || (vk == 'D' && t == 600);
  };
  auto check = [&](std::uint32_t t, int extraHeld) {
    bool any = false;
    for (int vk = 0; vk < 256; ++vk) {
      const bool want = expected(t, vk) || vk == extraHeld;
      ASSERT_EQ(keys.isKeyDown(vk), want) << "t " << t << " vk " << vk;
      any = any || want;
    }
    ASSERT_EQ(keys.anyKeyDown(), any) << "t " << t;
  };
  hp.run([&] {
    for (std::uint32_t t = 0; t < 700; ++t) {
      check(t, -1);
      hp.platform().clock.sleep(1);
    }
  });
  // A key held directly counts too, and a new origin runs the script again.
  hp.setKeyHeld('Z', true);
  hp.setKeyOrigin(hp.now() - 160);
  check(160, 'Z');
  hp.setKeyHeld('Z', false);
  check(160, -1);
  hp.setKeyOrigin(hp.now() - 50);  // back in time: the skipped keys come back
  check(50, -1);
  hp.setKeyOrigin(hp.now() - 120);
  check(120, -1);
  hp.clearKeys();
  EXPECT_FALSE(keys.anyKeyDown());
}

}  // namespace
}  // namespace tq::platform
