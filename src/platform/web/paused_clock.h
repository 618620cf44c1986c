// The game's time on a page that may be hidden: the page's time less every
// stretch during which the page was hidden. Depends on: nothing.
#pragma once

namespace tq::platform {

// Times are the page's milliseconds (performance.now()), as doubles; the
// changes of visibility come with the time at which they happened, possibly
// later than that, but in their order.
class PausedClock {
 public:
  // The game's time at page time `now`; while hidden, the time of the hiding.
  double gameTime(double now) const;
  bool hidden() const { return hidden_; }

  // A hide while hidden and a show while shown change nothing; a show never
  // moves the game's time back, even if its time comes before the hide's.
  void hide(double at);
  void show(double at);

 private:
  bool hidden_ = false;
  double hiddenAt_ = 0;   // page time of the hiding, while hidden
  double hiddenFor_ = 0;  // total page time of the stretches already over
};

}  // namespace tq::platform
