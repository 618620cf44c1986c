// What the LCD tells a watcher: each clear, scroll and character written.
#pragma once

#include <cstdint>

namespace tq {

class ScreenEvents {
 public:
  virtual ~ScreenEvents() = default;
  virtual void onClear() {}
  virtual void onScroll() {}
  // A character of code 32 or more written at a cell, whether or not its picture exists.
  virtual void onPut(int column, int row, std::uint8_t code) { (void)column, (void)row, (void)code; }
};

}  // namespace tq
