// Text to number, digit by digit in double arithmetic.
//
// Decimal values are summed in a fixed order (integer digits from the last one,
// fraction digits from the first), each step rounded to double, so "1.15" reads
// as 1 + 0.1 + 0.05, one step above the double nearest to 1.15. Keep the order:
// a correctly rounded parser would give different numbers.
#include "runtime/text_to_number.h"

#include <cstddef>
#include <cstdint>

#include "runtime/text_services.h"

namespace tq {
namespace {

bool IsDecimalDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Value of c as a digit of the base, or -1.
int DigitValue(unsigned char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  return v < base ? v : -1;
}

// `pos` stands on the "&".
double ReadRadixLiteral(const Text& s, std::size_t pos) {
  Text up = s;
  CurrentTextServices().toUpper(reinterpret_cast<std::uint8_t*>(up.data()), up.size());
  ++pos;
  if (pos >= up.size()) return 0;
  int base = 0;
  if (up[pos] == 'O') base = 8;
  if (up[pos] == 'H') base = 16;
  if (base == 0) return 0;
  const std::size_t first = ++pos;
  while (pos < up.size() && DigitValue(static_cast<unsigned char>(up[pos]), base) >= 0) ++pos;

  // Weighted digits in 64-bit integers, summed as doubles from the last digit.
  // Unsigned so that literals too long for 64 bits wrap instead of overflowing.
  double result = 0;
  std::uint64_t weight = 1;
  for (std::size_t i = pos; i > first; --i) {
    const auto digit =
        static_cast<std::uint64_t>(DigitValue(static_cast<unsigned char>(up[i - 1]), base));
    result = result + static_cast<double>(static_cast<std::int64_t>(digit * weight));
    weight *= static_cast<std::uint64_t>(base);
  }
  return result;
}

}  // namespace

double TextToNumber(const Text& s) {
  std::size_t pos = 0;
  while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
  if (pos < s.size() && s[pos] == '&') return ReadRadixLiteral(s, pos);

  bool negative = false;
  if (pos < s.size() && (s[pos] == '-' || s[pos] == '+')) {
    negative = s[pos] == '-';
    ++pos;
  }

  const std::size_t first = pos;
  while (pos < s.size() && IsDecimalDigit(static_cast<unsigned char>(s[pos]))) ++pos;
  double result = 0;
  double multiplier = 1;
  for (std::size_t i = pos; i > first; --i) {
    // Past the 309th digit from the end the multiplier is infinite, and a zero
    // there would make 0 x infinity, not a number: a zero adds nothing anyway.
    if (s[i - 1] != '0') result = result + (s[i - 1] - '0') * multiplier;
    multiplier = multiplier * 10;
  }

  if (pos < s.size() && s[pos] == '.') {
    ++pos;
    double divisor = 10;
    while (pos < s.size() && IsDecimalDigit(static_cast<unsigned char>(s[pos]))) {
      result = result + (s[pos] - '0') / divisor;
      divisor = divisor * 10;
      ++pos;
    }
  }

  if (negative) result = result * -1;
  return result;
}

}  // namespace tq
