// The 20 x 4 character LCD: cursor, print, clear and scroll, drawn picture by picture.
#include "lcd/lcd_screen.h"

#include "lcd/image_roles.h"
#include "lcd/lcd_geometry.h"

namespace tq {

using namespace lcd;

void LcdScreen::locate(int column, int row) {
  column_ = static_cast<std::int16_t>(column);
  row_ = static_cast<std::int16_t>(row);
}

void LcdScreen::print(const Text& text, bool newline) {
  for (char c : text) putChar(static_cast<std::uint8_t>(c), newline);
  if (newline) lineEnd();
}

void LcdScreen::putChar(std::uint8_t code, bool newline) {
  if (pendingScroll_ == 1) scrollUp();
  if (code >= 32) {
    images_[code].draw(CellX(column_), CellY(row_));
    if (events_) events_->onPut(column_, row_, code);
    ++column_;
    if (column_ > kColumns - 1) {
      column_ = 0;
      ++row_;
      if (row_ > kRows - 1) {
        row_ = kRows - 1;
        // Without a line end the scroll waits for the next character, so that a
        // full last row stays on the screen.
        if (newline) {
          scrollUp();
        } else {
          pendingScroll_ = 1;
        }
      }
    }
  } else if (code == 13) {
    lineEnd();
  }
}

void LcdScreen::lineEnd() {
  column_ = 0;
  ++row_;
  if (row_ > kRows - 1) {
    row_ = kRows - 1;
    scrollUp();
  }
}

void LcdScreen::scrollUp() {
  images_[kScrollBuffer].capture(kOriginX, CellY(1), kColumns * kCell, (kRows - 1) * kCell);
  images_[kScrollBuffer].draw(kOriginX, CellY(0));
  images_[kBlankRow].draw(kOriginX, CellY(kRows - 1));
  pendingScroll_ = 0;
  if (events_) events_->onScroll();
}

void LcdScreen::clear() {
  images_[kBlankLcd].draw(kPanelX, kPanelY);
  column_ = 0;
  row_ = 0;
  if (events_) events_->onClear();
}

}  // namespace tq
