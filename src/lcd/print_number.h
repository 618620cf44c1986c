// Printing a number at the cursor, with a blank in front of a non-negative one.
#pragma once

#include "lcd/lcd_screen.h"

namespace tq {

void PrintNumber(LcdScreen& screen, double x, bool newline);

}  // namespace tq
