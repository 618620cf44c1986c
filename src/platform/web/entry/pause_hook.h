// A platform like another but with a call at every pause of the game (a sleep,
// a sound, a wait of the friend game's link), where the browser gets its turn.
// Depends on: the platform layer.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/platform.h"

namespace tq::web {

class PauseHook {
 public:
  PauseHook(platform::Platform& base, std::function<void()> atPause)
      : atPause_(std::move(atPause)),
        clock_(base.clock, atPause_),
        wave_(base.wave, atPause_),
        link_(base.link, atPause_),
        platform_{clock_, base.keys, base.graphics, base.window, wave_, base.files, base.text,
                  base.process, link_} {}
  PauseHook(const PauseHook&) = delete;
  PauseHook& operator=(const PauseHook&) = delete;

  platform::Platform& platform() { return platform_; }

 private:
  class Clock final : public platform::Clock {
   public:
    Clock(platform::Clock& base, std::function<void()>& atPause) : base_(base), atPause_(atPause) {}
    platform::Tick tickCount() override { return base_.tickCount(); }
    void sleep(std::uint32_t ms) override {
      atPause_();
      base_.sleep(ms);
    }
    // The base clock's own wait, which may end before the time is up.
    void sleepUnlessSet(std::uint32_t ms, const std::atomic<std::uint32_t>& word) override {
      atPause_();
      base_.sleepUnlessSet(ms, word);
    }

   private:
    platform::Clock& base_;
    std::function<void()>& atPause_;
  };
  class Wave final : public platform::WavePlayer {
   public:
    Wave(platform::WavePlayer& base, std::function<void()>& atPause) : base_(base), atPause_(atPause) {}
    bool play(const std::string& programPath) override {
      atPause_();
      return base_.play(programPath);
    }

   private:
    platform::WavePlayer& base_;
    std::function<void()>& atPause_;
  };

  class Link final : public platform::Link {
   public:
    Link(platform::Link& base, std::function<void()>& atPause) : base_(base), atPause_(atPause) {}
    void open(const std::string& url) override { base_.open(url); }
    void send(const std::string& text) override { base_.send(text); }
    void close() override { base_.close(); }
    std::optional<platform::LinkEvent> next() override { return base_.next(); }
    void wait(std::uint32_t ms) override {
      atPause_();
      base_.wait(ms);
    }

   private:
    platform::Link& base_;
    std::function<void()>& atPause_;
  };

  std::function<void()> atPause_;
  Clock clock_;
  Wave wave_;
  Link link_;
  platform::Platform platform_;
};

}  // namespace tq::web
