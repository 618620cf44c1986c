// HostWindow's draw and paint: a draw reaches the BackBuffer and the window in
// one paint, whatever paint of the window comes first, with or without a window.
#include "host/host_window.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/headless/headless_platform.h"
#include "platform/pixels/pixel_graphics.h"
#include "platform/pixels/pixel_surface.h"

namespace tq {
namespace {

using platform::PixelSurface;
using platform::Rect;
using platform::Size;

constexpr Size kScreen{64, 48};

PixelSurface Filled(int w, int h, std::uint32_t rgb) {
  PixelSurface s(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) s.set(x, y, rgb);
  }
  return s;
}

// How a window answers a repaintNow.
enum class Answer {
  Paint,             // the paint asked for
  WholeFirst,        // a paint of the whole client area the system wanted, then the one asked for
  WholeInsteadOfIt,  // only the whole paint: the one asked for found the window going
  Nothing,           // no window (not yet, or no longer)
};

// A window on the calling thread whose client area is memory; it also tells
// whether the BackBuffer already held the drawn picture at each blit.
class ScriptedWindow final : public platform::WindowSystem {
 public:
  ScriptedWindow(platform::Graphics& g, Answer answer) : graphics_(g), answer_(answer) {}
  void startWindowThread(platform::WindowEvents& events, const char*) override {
    events_ = &events;
    events.onCreate();
  }
  Size screenSize() override { return kScreen; }
  bool blitToWindow(const platform::Surface& src, Rect from, int dx, int dy) override {
    ++blits;
    return graphics_.copy(src, from, window, dx, dy);
  }
  void repaintNow(Rect r) override {
    ++asked;
    if (events_ == nullptr || answer_ == Answer::Nothing) return;
    if (answer_ == Answer::WholeFirst || answer_ == Answer::WholeInsteadOfIt) {
      events_->onPaint({0, 0, kScreen.w, kScreen.h});
    }
    if (answer_ != Answer::WholeInsteadOfIt) events_->onPaint(r);
  }
  Rect shownArea() override { return shown; }
  void setTitle(const char*) override {}
  void setSmallIcon() override {}
  void setFixedFrame() override {}
  void placeTopLeft(int, int) override {}

  PixelSurface window{kScreen.w, kScreen.h};
  int blits = 0, asked = 0;
  Rect shown{0, 0, kScreen.w, kScreen.h};  // what the window can show

 private:
  platform::Graphics& graphics_;
  Answer answer_;
  platform::WindowEvents* events_ = nullptr;
};

// A platform of the headless parts with the window given.
struct Rig {
  explicit Rig(platform::WindowSystem& window)
      : p{hp.platform().clock, hp.platform().keys, graphics, window,
          hp.platform().wave, hp.platform().files, hp.platform().text, hp.platform().process} {}
  platform::HeadlessPlatform hp{{}};
  platform::PixelGraphics graphics;
  platform::Platform p;
};

std::uint32_t BackBufferAt(HostWindow& host, int x, int y) {
  std::uint32_t rgb = 0;
  host.withBackBuffer([&](platform::Surface* s) { rgb = static_cast<PixelSurface&>(*s).at(x, y); });
  return rgb;
}

TEST(HostWindow, ADrawReachesTheBackBufferAndTheWindowWhicheverPaintComesFirst) {
  struct Case {
    Answer answer;
    bool onWindow;  // the window shows the picture once draw returns
  };
  const Case cases[] = {
      {Answer::Paint, true},
      {Answer::WholeFirst, true},
      {Answer::WholeInsteadOfIt, true},
      {Answer::Nothing, false},  // into the BackBuffer only, as while the window is not there
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    platform::PixelGraphics g;
    ScriptedWindow window(g, c.answer);
    Rig rig(window);
    HostWindow host(rig.p);
    window.startWindowThread(host, "");
    const PixelSurface red = Filled(4, 3, 0xFF0000);
    EXPECT_TRUE(host.draw(red, 10, 20));
    EXPECT_EQ(window.asked, 1);
    EXPECT_EQ(BackBufferAt(host, 10, 20), 0xFF0000u);
    EXPECT_EQ(BackBufferAt(host, 13, 22), 0xFF0000u);
    EXPECT_EQ(BackBufferAt(host, 14, 22), 0u);
    EXPECT_EQ(window.window.at(13, 22) == 0xFF0000u, c.onWindow);
    // The next draw is not carried out by the paints of this one.
    const PixelSurface blue = Filled(2, 2, 0x0000FF);
    EXPECT_TRUE(host.draw(blue, 11, 21));
    EXPECT_EQ(BackBufferAt(host, 11, 21), 0x0000FFu);
    EXPECT_EQ(BackBufferAt(host, 10, 20), 0xFF0000u);
    EXPECT_EQ(window.window.at(12, 22) == 0x0000FFu, c.onWindow);
  }
}

// Every pixel its own colour.
PixelSurface Numbered(int w, int h) {
  PixelSurface s(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) s.set(x, y, 0x010000u * static_cast<std::uint32_t>(y + 1) + static_cast<std::uint32_t>(x + 1));
  }
  return s;
}

// A window that shows less than a picture drawn, as the small window shows
// of the device picture: whatever looks beyond it finds the picture there.
TEST(HostWindow, APartOfADrawBeyondWhatTheWindowShowsIsThereWhenAnythingLooks) {
  struct Look {
    const char* name;
    std::function<std::uint32_t(HostWindow&, ScriptedWindow&, PixelSurface& picture)> at;  // what is seen at (25, 18)
  };
  const Look looks[] = {
      {"the whole BackBuffer read", [](HostWindow& host, ScriptedWindow&, PixelSurface&) { return BackBufferAt(host, 25, 18); }},
      {"a capture of it",
       [](HostWindow& host, ScriptedWindow&, PixelSurface&) {
         PixelSurface into(3, 3);
         EXPECT_TRUE(host.captureFromBackBuffer(into, {24, 17, 3, 3}));
         return into.at(1, 1);
       }},
      {"a paint of it once the window shows more",
       [](HostWindow& host, ScriptedWindow& window, PixelSurface&) {
         window.shown = {0, 0, kScreen.w, kScreen.h};
         host.onPaint({0, 0, kScreen.w, kScreen.h});
         return window.window.at(25, 18);
       }},
      {"its picture let go of, and then changed",
       [](HostWindow& host, ScriptedWindow&, PixelSurface& picture) {
         host.letGoOf(picture);
         for (std::uint32_t& p : picture.pixels()) p = 0x00FF00;
         return BackBufferAt(host, 25, 18);
       }},
  };
  for (const Look& look : looks) {
    SCOPED_TRACE(look.name);
    platform::PixelGraphics g;
    ScriptedWindow window(g, Answer::Paint);
    window.shown = {0, 0, 16, 12};
    Rig rig(window);
    HostWindow host(rig.p);
    window.startWindowThread(host, "");
    PixelSurface picture = Numbered(30, 20);
    EXPECT_TRUE(host.draw(picture, 5, 4));
    EXPECT_EQ(window.window.at(15, 11), picture.at(10, 7)) << "the window shows what it can";
    const std::uint32_t want = Numbered(30, 20).at(20, 14);
    EXPECT_EQ(look.at(host, window, picture), want);
  }
}

TEST(HostWindow, ADrawOverAPartHeldBackComesAfterIt) {
  platform::PixelGraphics g;
  ScriptedWindow window(g, Answer::Paint);
  window.shown = {0, 0, 16, 12};
  Rig rig(window);
  HostWindow host(rig.p);
  window.startWindowThread(host, "");
  const PixelSurface picture = Numbered(30, 20);
  EXPECT_TRUE(host.draw(picture, 5, 4));
  // Wholly beyond the window too, and partly over the first.
  const PixelSurface blue = Filled(2, 2, 0x0000FF);
  EXPECT_TRUE(host.draw(blue, 34, 23));
  EXPECT_EQ(BackBufferAt(host, 34, 23), 0x0000FFu);
  EXPECT_EQ(BackBufferAt(host, 35, 24), 0x0000FFu);
  EXPECT_EQ(BackBufferAt(host, 33, 23), picture.at(28, 19));
  EXPECT_EQ(BackBufferAt(host, 36, 24), 0u);
}

TEST(HostWindow, ADrawOnceTheWindowIsGoneDoesNothing) {
  for (Answer answer : {Answer::Paint, Answer::Nothing}) {
    platform::PixelGraphics g;
    ScriptedWindow window(g, answer);
    Rig rig(window);
    HostWindow host(rig.p);
    window.startWindowThread(host, "");
    host.onDestroy();
    const PixelSurface red = Filled(4, 3, 0xFF0000);
    EXPECT_FALSE(host.draw(red, 10, 20));
    EXPECT_EQ(window.window.at(10, 20), 0u);
    // And a paint after that finds no BackBuffer to show.
    window.blits = 0;
    host.onPaint({0, 0, kScreen.w, kScreen.h});
    EXPECT_EQ(window.blits, 0);
    EXPECT_EQ(host.WindowReady.load(), 1u);
  }
}

#ifndef __EMSCRIPTEN__  // the browser build has one thread
// A window thread of its own, serving repaintNow in turn with paints of the
// whole window that it makes by itself as fast as it can, as a window that is
// being uncovered over and over. Whichever paint carries a draw out, the
// window shows it when draw returns. Run under ThreadSanitizer, this is also
// the check that the draw handed between the threads is never touched by both.
class ThreadedWindow final : public platform::WindowSystem {
 public:
  explicit ThreadedWindow(platform::Graphics& g) : graphics_(g) {}
  ~ThreadedWindow() override {
    {
      std::lock_guard hold(m_);
      stop_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  void startWindowThread(platform::WindowEvents& events, const char*) override {
    events.onCreate();
    thread_ = std::thread([this, &events] { loop(events); });
  }
  Size screenSize() override { return kScreen; }
  bool blitToWindow(const platform::Surface& src, Rect from, int dx, int dy) override {
    std::lock_guard hold(windowLock_);
    return graphics_.copy(src, from, window_, dx, dy);
  }
  void repaintNow(Rect r) override {
    std::unique_lock hold(m_);
    const std::uint64_t mine = ++asked_;
    requests_.push_back(r);
    cv_.notify_all();
    cv_.wait(hold, [&] { return served_ >= mine; });
  }
  void setTitle(const char*) override {}
  void setSmallIcon() override {}
  void setFixedFrame() override {}
  void placeTopLeft(int, int) override {}

  std::uint32_t windowAt(int x, int y) {
    std::lock_guard hold(windowLock_);
    return window_.at(x, y);
  }

 private:
  void loop(platform::WindowEvents& events) {
    for (;;) {
      std::optional<Rect> r;
      {
        std::unique_lock hold(m_);
        if (stop_) return;
        if (!requests_.empty()) {
          r = requests_.front();
          requests_.pop_front();
        }
      }
      events.onPaint(r.value_or(Rect{0, 0, kScreen.w, kScreen.h}));
      if (r) {
        std::lock_guard hold(m_);
        ++served_;
        cv_.notify_all();
      }
    }
  }

  platform::Graphics& graphics_;
  std::mutex windowLock_;  // the window's memory, read by the test's thread
  PixelSurface window_{kScreen.w, kScreen.h};
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<Rect> requests_;
  std::uint64_t asked_ = 0, served_ = 0;
  bool stop_ = false;
  std::thread thread_;
};

TEST(HostWindow, EveryDrawIsOnTheWindowWhenItReturnsWhilePaintsOfTheWholeWindowRunBeside) {
  platform::PixelGraphics g;
  auto window = std::make_unique<ThreadedWindow>(g);
  Rig rig(*window);
  HostWindow host(rig.p);
  window->startWindowThread(host, "");
  for (int i = 0; i < 2000; ++i) {
    const std::uint32_t rgb = 0x010101u * static_cast<std::uint32_t>(1 + i % 200);
    const PixelSurface cell = Filled(3, 3, rgb);
    const int x = (i * 7) % (kScreen.w - 3), y = (i * 5) % (kScreen.h - 3);
    ASSERT_TRUE(host.draw(cell, x, y));
    ASSERT_EQ(window->windowAt(x + 1, y + 1), rgb) << "draw " << i;
  }
  window.reset();  // the window thread ends before the host goes
}
#endif

}  // namespace
}  // namespace tq
