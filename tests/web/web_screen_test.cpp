// The page's screen: the BackBuffer is as large as it, so it must hold the
// client area of every window the game makes.
#include <gtest/gtest.h>

#include "host/window_setup.h"
#include "platform/web/web_window.h"

namespace tq::platform {
namespace {

TEST(WebScreen, HoldsEitherWindowsClientArea) {
  for (Size outer : {kSmallWindow, kLargeWindow}) {
    Size client = ClientOfOuter(outer.w, outer.h);
    EXPECT_LE(client.w, WebWindowSystem::kScreen.w) << outer.w << " x " << outer.h;
    EXPECT_LE(client.h, WebWindowSystem::kScreen.h) << outer.w << " x " << outer.h;
  }
}

}  // namespace
}  // namespace tq::platform
