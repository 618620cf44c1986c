// Printing a number at the cursor, with a blank in front of a non-negative one.
#include "lcd/print_number.h"

#include "runtime/number_to_text.h"

namespace tq {

void PrintNumber(LcdScreen& screen, double x, bool newline) {
  Text text = NumberToText(x);
  if (x >= 0) text = " " + text;  // a negative number's "-" stands in the blank's place
  screen.print(text, newline);
}

}  // namespace tq
