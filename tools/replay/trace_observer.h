// Writes the replay trace: one line per screen event and beep, in order.
#pragma once

#include <cstdint>
#include <ostream>

#include "game/game_observer.h"
#include "platform/platform.h"

namespace tq::replay {

class TraceObserver final : public GameObserver {
 public:
  TraceObserver(platform::Clock& clock, std::ostream& out) : clock_(clock), out_(out) {}

  // Times are written relative to this tick; nothing is written before it is set.
  void start(platform::Tick origin) {
    origin_ = origin;
    started_ = true;
  }
  std::uint32_t elapsed() { return clock_.tickCount() - origin_; }

  void onClear() override;
  void onScroll() override;
  void onPut(int column, int row, std::uint8_t code) override;
  void onBeep(int tone) override;

 private:
  platform::Clock& clock_;
  std::ostream& out_;
  platform::Tick origin_ = 0;
  bool started_ = false;
};

}  // namespace tq::replay
