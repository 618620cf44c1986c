// The game's time on a page that may stand still: the page's time less every
// stretch during which the game was paused (the page hidden, or covered by a
// menu). Depends on: nothing.
#pragma once

namespace tq::platform {

// Times are the page's milliseconds (performance.now()), as doubles; the
// pauses and resumptions come with the time at which they happened, possibly
// later than that, but in their order.
class PausedClock {
 public:
  // The game's time at page time `now`; while paused, the time of the pause.
  double gameTime(double now) const;
  bool paused() const { return paused_; }

  // A pause while paused and a resumption while running change nothing; a
  // resumption never moves the game's time back, even if its time comes
  // before the pause's.
  void pause(double at);
  void resume(double at);

 private:
  bool paused_ = false;
  double pausedAt_ = 0;   // page time of the pause, while paused
  double pausedFor_ = 0;  // total page time of the stretches already over
};

}  // namespace tq::platform
