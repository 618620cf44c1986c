// The LCD's 20 x 4 characters as text, for the page (a screen reader's feed).
// Depends on: nothing; fed with the screen's clear, scroll and put.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tq::platform {

class LcdText {
 public:
  static constexpr int kColumns = 20;
  static constexpr int kRows = 4;

  // What a code looks like as one Unicode character: ASCII as itself, the
  // half-width katakana as themselves, the four suits as the suit characters
  // of their pictures, anything else as '?'.
  static char32_t CharOfCode(std::uint8_t code);

  void clear() { cells_ = Blank(); }
  // Rows 1 to 3 move up; row 3 becomes blank.
  void scroll();
  // A cell outside the screen is ignored.
  void put(int column, int row, std::uint8_t code);

  std::uint8_t code(int column, int row) const { return cells_[row][column]; }
  // A row as UTF-8, 20 characters.
  std::string row(int row) const;
  std::array<std::string, kRows> rows() const;

 private:
  using Cells = std::array<std::array<std::uint8_t, kColumns>, kRows>;
  static Cells Blank();
  Cells cells_ = Blank();
};

}  // namespace tq::platform
