// Reading the number at the front of a text: decimal, or &H / &O literals.
#pragma once

#include "runtime/text.h"

namespace tq {

// Never fails: text without a number reads as 0 (-0 after a "-"), and whatever
// follows the number is ignored. No exponent part, no separators.
double TextToNumber(const Text& s);

}  // namespace tq
