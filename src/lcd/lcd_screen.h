// The 20 x 4 character LCD: cursor, print, clear and scroll, drawn picture by picture.
#pragma once

#include <cstdint>
#include <vector>

#include "image/image_object.h"
#include "lcd/screen_events.h"
#include "runtime/text.h"

namespace tq {

// The screen keeps no text: the BackBuffer's pixels are the only record of what
// it shows, so scrolling moves pixels.
class LcdScreen {
 public:
  explicit LcdScreen(std::vector<ImageObject>& images) : images_(images) {}

  // Who is told of every clear, scroll and character; none by default.
  void setEvents(ScreenEvents* events) { events_ = events; }

  void locate(int column, int row);
  void print(const Text& text, bool newline);
  void putChar(std::uint8_t code, bool newline);
  void scrollUp();
  void clear();

  std::int16_t column() const { return column_; }
  std::int16_t row() const { return row_; }
  std::uint8_t pendingScroll() const { return pendingScroll_; }

 private:
  void lineEnd();

  std::vector<ImageObject>& images_;
  ScreenEvents* events_ = nullptr;
  std::int16_t column_ = 0;
  std::int16_t row_ = 0;
  std::uint8_t pendingScroll_ = 0;
};

}  // namespace tq
