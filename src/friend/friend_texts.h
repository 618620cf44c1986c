// The texts of the game against a friend, from the glyphs the game has (half-width katakana by their codes).
#pragma once

#include <initializer_list>

#include "runtime/text.h"

namespace tq::friends {

inline Text Codes(std::initializer_list<int> codes) {
  Text t;
  for (int c : codes) t.push_back(static_cast<char>(c));
  return t;
}

// ｼﾊﾞﾗｸ ｵﾏﾁｸﾀﾞｻｲ｡, "please wait a moment", as the game shows it before a deal.
inline const Text kWaitText = Codes({0xBC, 0xCA, 0xDE, 0xD7, 0xB8, ' ', 0xB5, 0xCF, 0xC1, 0xB8, 0xC0, 0xDE, 0xBB, 0xB2, 0xA1});

// The result of a deal or a match: ｱﾅﾀ ("you"), ｱｲﾃ ("the other one"), then ﾉ ｶﾁ !! ("'s win");
// ﾋｷﾜｹ a draw.
inline const Text kYou = Codes({177, 197, 192});
inline const Text kOther = Codes({177, 178, 195});
inline const Text kNo = Codes({201});
inline const Text kWin = Codes({182, 193});
inline const Text kDraw = Codes({203, 183, 220, 185});

}  // namespace tq::friends
