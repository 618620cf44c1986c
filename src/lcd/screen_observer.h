// What tools may watch of the screen and the beeps (the replay trace).
#pragma once

#include <cstdint>

namespace tq {

class ScreenObserver {
 public:
  virtual ~ScreenObserver() = default;
  virtual void onClear() {}
  virtual void onScroll() {}
  // A character of code 32 or more written at a cell, whether or not its picture exists.
  virtual void onPut(int column, int row, std::uint8_t code) { (void)column, (void)row, (void)code; }
  virtual void onBeep(int tone) { (void)tone; }
  virtual void onSeedFromClock() {}
};

}  // namespace tq
