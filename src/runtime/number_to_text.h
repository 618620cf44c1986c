// Numbers as the imitated screen shows them: up to 15 significant digits.
#pragma once

#include "runtime/text.h"

namespace tq {

// The magnitude is 0.d1d2...d15 x 10^exponent; zero (of either sign) is fifteen
// zeros with exponent 0 and no sign, an infinity or a NaN the same with the
// infinity's sign.
struct DigitString {
  int digits[15];
  int exponent;
  bool negative;
};

DigitString MakeDigitString(double x);

// Fixed-point for exponents -3..15, else d.dddddddddddddde+NNN / e-NN; "-" for
// negative numbers and nothing in front of others. At most 22 characters.
// Infinities and NaN, which the game never prints, give "Infinity",
// "-Infinity" and "NaN".
Text NumberToText(double x);

}  // namespace tq
