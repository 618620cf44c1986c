// libFuzzer entry point: reading the number at the front of any text.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "require.h"
#include "runtime/text_to_number.h"

namespace tq {
namespace {

using fuzz::Require;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A radix literal sums whole weighted digits (wrapping at 64 bits, so it may be
// negative), which can only give a finite whole number; "&" without a known base
// letter is 0.
void CheckRadix(const Text& s, std::size_t amp, double got) {
  Require(std::isfinite(got) && std::trunc(got) == got);
  const char base = amp + 1 < s.size() ? s[amp + 1] : '\0';
  if (base != 'H' && base != 'h' && base != 'O' && base != 'o') {
    Require(got == 0 && !std::signbit(got));
  }
}

// A decimal number is a sum of non-negative digit values, negated after a "-".
void CheckDecimal(const Text& s, std::size_t pos, double got) {
  Require(!std::isnan(got));
  bool negative = false;
  if (pos < s.size() && (s[pos] == '-' || s[pos] == '+')) negative = s[pos++] == '-';
  Require(std::signbit(got) == negative);

  const std::size_t first = pos;
  while (pos < s.size() && IsDigit(s[pos])) ++pos;
  const bool hasPoint = pos < s.size() && s[pos] == '.';
  const bool fractionDigit = hasPoint && pos + 1 < s.size() && IsDigit(s[pos + 1]);
  if (pos == first && !fractionDigit) Require(got == 0);
  // Integer digits times powers of ten, each sum rounded: always a whole number.
  if (!fractionDigit) Require(std::trunc(got) == got);
}

}  // namespace
}  // namespace tq

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const tq::Text s(reinterpret_cast<const char*>(data), size);
  const double got = tq::TextToNumber(s);

  std::size_t pos = 0;
  while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
  if (pos < s.size() && s[pos] == '&') {
    tq::CheckRadix(s, pos, got);
  } else {
    tq::CheckDecimal(s, pos, got);
  }

  // No number goes on with an "x" (it is no digit of any base), so whatever
  // the text held, an "x" after it changes nothing, down to the sign of a zero.
  const double extended = tq::TextToNumber(s + "x");
  tq::fuzz::Require(extended == got || (std::isnan(extended) && std::isnan(got)));
  tq::fuzz::Require(std::signbit(extended) == std::signbit(got) || std::isnan(got));
  return 0;
}
