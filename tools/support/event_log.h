// Records the screen events and beeps of a run with their ticks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/game_observer.h"
#include "platform/platform.h"

namespace tq::test {

struct LoggedEvent {
  platform::Tick tick;
  std::string what;  // "clear", "scroll", "put", "beep", "seed"
  int a = 0, b = 0, c = 0;  // put: column, row, code; beep: tone
};

class EventLog final : public GameObserver {
 public:
  explicit EventLog(platform::Clock& clock) : clock_(clock) {}
  void onClear() override { add("clear"); }
  void onScroll() override { add("scroll"); }
  void onPut(int column, int row, std::uint8_t code) override { add("put", column, row, code); }
  void onBeep(int tone) override { add("beep", tone); }
  void onSeedFromClock() override {
    add("seed");
    if (atSeed) atSeed();
  }
  // Called at the moment of seeding, for a watcher that times the start-up.
  std::function<void()> atSeed;

  std::vector<LoggedEvent> events;
  // Ticks of the events of one kind (and, for beeps, one tone; -1 for any).
  std::vector<platform::Tick> ticks(const std::string& what, int a = -1) const {
    std::vector<platform::Tick> t;
    for (const auto& e : events) {
      if (e.what == what && (a < 0 || e.a == a)) t.push_back(e.tick);
    }
    return t;
  }

 private:
  void add(const char* what, int a = 0, int b = 0, int c = 0) {
    events.push_back({clock_.tickCount(), what, a, b, c});
  }
  platform::Clock& clock_;
};

}  // namespace tq::test
