// The headless backend's time: a virtual clock, the window events it delivers at their ticks, and process exit.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/platform.h"

namespace tq::platform {

// Thrown through the game thread when the process ends or a run reaches its stop time.
struct HeadlessExit {
  int code;
};
struct HeadlessStop {};

// sleep(n) advances the 32-bit tick count by n at once (it wraps; a run can
// start it anywhere) and delivers on the calling thread the events due within
// the sleep, in order of their ticks: so a run is the same whatever the machine does.
class HeadlessClock final : public Clock, public Process {
 public:
  explicit HeadlessClock(Tick start) : now_(start) {}

  Tick tickCount() override { return now_; }
  void sleep(std::uint32_t ms) override;
  [[noreturn]] void exit(int code) override;  // unwinds the game thread (HeadlessExit)

  Tick now() const { return now_; }
  // Where the window's events go once the window exists, and its client area,
  // which every paint of the clock's repaints whole; null once it is closed.
  void setWindowEvents(WindowEvents* events, Rect client) {
    windowEvents_ = events;
    client_ = client;
  }
  WindowEvents* windowEvents() const { return windowEvents_; }
  void paintAt(Tick t) { schedule(t, Kind::Paint); }
  void closeAt(Tick t) { schedule(t, Kind::Close); }  // the window is closed: exit code 0
  void stopAt(Tick t) { schedule(t, Kind::Stop); }    // the run stops (HeadlessStop)
  // Calls `probe` on the game thread when a sleep reaches t (to look at the screen mid-run).
  void probeAt(Tick t, std::function<void()> probe) { schedule(t, Kind::Probe, std::move(probe)); }
  // Called on the game thread at the end of every sleep (for bots and checks).
  std::function<void()> afterEverySleep;

 private:
  enum class Kind { Paint, Close, Stop, Probe };
  struct Event {
    Tick at;
    Kind kind;
    std::uint64_t order;  // equal times keep the order they were scheduled in
    std::function<void()> probe;
  };
  void schedule(Tick at, Kind kind, std::function<void()> probe = {});
  void deliver(const Event& e);

  Tick now_;
  std::vector<Event> queue_;
  std::uint64_t nextOrder_ = 0;
  WindowEvents* windowEvents_ = nullptr;
  Rect client_{};
};

}  // namespace tq::platform
