// The headless backend's time: a virtual clock, the window events it delivers at their ticks, and process exit.
#include "platform/headless/headless_clock.h"

namespace tq::platform {

void HeadlessClock::schedule(Tick at, Kind kind, std::function<void()> probe) {
  queue_.push_back({at, kind, nextOrder_++, std::move(probe)});
}

void HeadlessClock::sleep(std::uint32_t ms) {
  std::uint32_t left = ms;
  for (;;) {
    // The earliest event due within the sleep; the tick count may wrap meanwhile.
    auto due = queue_.end();
    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
      std::uint32_t d = it->at - now_;
      if (d > left) continue;
      if (due == queue_.end() || d < due->at - now_ || (d == due->at - now_ && it->order < due->order)) {
        due = it;
      }
    }
    if (due == queue_.end()) break;
    std::uint32_t d = due->at - now_;
    now_ += d;
    left -= d;
    Event e = std::move(*due);
    queue_.erase(due);
    deliver(e);
  }
  now_ += left;
  if (afterEverySleep) afterEverySleep();
}

void HeadlessClock::deliver(const Event& e) {
  switch (e.kind) {
    case Kind::Probe:
      e.probe();
      break;
    case Kind::Stop:
      throw HeadlessStop{};
    case Kind::Paint:
      if (windowEvents_) windowEvents_->onPaint(client_);
      break;
    case Kind::Close:
      if (windowEvents_) {
        windowEvents_->onDestroy();
        windowEvents_ = nullptr;
        exit(0);  // the window thread's loop has ended
      }
      break;
  }
}

void HeadlessClock::exit(int code) { throw HeadlessExit{code}; }

}  // namespace tq::platform
