// A platform like another but with a call at every pause of the game (a sleep,
// a sound), where the browser gets its turn. Depends on: the platform layer.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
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
        platform_{clock_, base.keys, base.graphics, base.window, wave_, base.files, base.text,
                  base.process} {}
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

  std::function<void()> atPause_;
  Clock clock_;
  Wave wave_;
  platform::Platform platform_;
};

}  // namespace tq::web
