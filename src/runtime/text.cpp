// The string operations on byte-string values.
#include "runtime/text.h"

#include <cmath>
#include <cstdint>

#include "runtime/text_services.h"

namespace tq {

double TextLength(const Text& s) { return static_cast<double>(s.size()); }

Text CharString(double code) {
  // Going through int drops the fraction and the unsigned char keeps the low eight bits: 233.7
  // gives byte 233, 256 gives byte 0.
  return Text(1, static_cast<char>(static_cast<unsigned char>(static_cast<int>(code))));
}

Text SubString(const Text& s, double start, double length) {
  // Positions are compared as truncated doubles so that absurd arguments cannot
  // overflow an integer conversion.
  const double first = std::trunc(start);
  double count = std::trunc(length);
  const double size = static_cast<double>(s.size());
  // An empty text also ends here, since no start of 1 or more is within size 0.
  if (first < 1 || first > size) return Text();
  const double rest = size - first + 1;
  // Tested after truncation, so a length of 0.5 also means the rest. For "SPEED" from 4, rest is 5
  // - 4 + 1 = 2, and lengths 0 and 9 both give "ED".
  if (count == 0) count = rest;
  if (count > rest) count = rest;
  // A negative count must not reach the unsigned conversion below.
  if (count < 0) return Text();
  return s.substr(static_cast<std::size_t>(first) - 1, static_cast<std::size_t>(count));
}

Text Concat(const Text& a, const Text& b) { return a + b; }

Order CompareText(const Text& a, const Text& b) {
  const int r = CurrentTextServices().compare(reinterpret_cast<const std::uint8_t*>(a.data()),
                                              a.size(),
                                              reinterpret_cast<const std::uint8_t*>(b.data()),
                                              b.size());
  if (r < 0) return Order::Less;
  if (r > 0) return Order::Greater;
  return Order::Equal;
}

// Equality follows the collation, not the bytes, so texts of different TextLength can be equal
// where == would tell them apart.
bool TextEquals(const Text& a, const Text& b) { return CompareText(a, b) == Order::Equal; }

}  // namespace tq
