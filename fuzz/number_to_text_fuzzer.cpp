// libFuzzer entry point: the screen's text of any double made from the input bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "require.h"
#include "runtime/number_to_text.h"

namespace tq {
namespace {

using fuzz::Require;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The shape of the text: an optional "-", then either a fixed-point number
// without a redundant zero or point, or d.dddddddddddddde+NNN / e-NN.
void CheckForm(const Text& t) {
  Require(!t.empty() && t.size() <= 22);
  const std::size_t lead = t[0] == '-' ? 1 : 0;
  Require(lead < t.size() && IsDigit(t[lead]));
  const std::size_t e = t.find('e');
  if (e != std::string::npos) {
    Require(e == lead + 16 && t[lead] != '0' && t[lead + 1] == '.');
    for (std::size_t i = lead + 2; i < e; ++i) Require(IsDigit(t[i]));
    Require(e + 1 < t.size() && (t[e + 1] == '+' || t[e + 1] == '-'));
    const std::size_t width = t.size() - e - 2;
    Require(t[e + 1] == '+' ? width >= 3 : width >= 2);
    for (std::size_t i = e + 2; i < t.size(); ++i) Require(IsDigit(t[i]));
    return;
  }
  const std::size_t point = t.find('.');
  // A leading zero only in front of the point ("0.25") or for zero itself.
  Require(t[lead] != '0' || t.size() == lead + 1 || point == lead + 1);
  for (std::size_t i = lead; i < t.size(); ++i) Require(IsDigit(t[i]) || i == point);
  if (point != std::string::npos) Require(point + 1 < t.size() && t.back() != '0');
  // Counted from the first non-zero digit, trailing zeros of a whole number included.
  const std::size_t front = t.find_first_not_of("0.", lead);
  int significant = 0;
  for (std::size_t i = front; i < t.size(); ++i) significant += i != point;
  Require(front == std::string::npos || significant <= 15);
}

// Fifteen significant digits peeled off by repeated multiplication: the text is
// within a few units of its last digit of the number, far inside 1e-13. Read back
// as long double: the text of the largest double, rounded up, lies beyond it.
void CheckValue(double x, const Text& t) {
  const long double back = std::strtold(t.c_str(), nullptr);
  Require(std::fabs(back - x) <= std::fabs(static_cast<long double>(x)) * 1e-13L);
}

void CheckWhole(long long n) { Require(NumberToText(static_cast<double>(n)) == std::to_string(n)); }

}  // namespace
}  // namespace tq

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using tq::fuzz::Require;
  // The first eight bytes are the double in the machine's order, short inputs
  // padded with zero bytes.
  std::uint8_t raw[8] = {};
  if (size > 0) std::memcpy(raw, data, size < sizeof raw ? size : sizeof raw);
  double x;
  std::memcpy(&x, raw, sizeof x);
  std::int32_t low;
  std::memcpy(&low, raw, sizeof low);
  // Random bits are rarely a small whole number, so every input also names one.
  tq::CheckWhole(low % 1000001);
  if (std::isnan(x)) {
    Require(tq::NumberToText(x) == "NaN");
    return 0;
  }
  if (std::isinf(x)) {
    Require(tq::NumberToText(x) == (x < 0 ? "-Infinity" : "Infinity"));
    return 0;
  }

  const tq::Text t = tq::NumberToText(x);
  tq::CheckForm(t);
  tq::CheckValue(x, t);
  // Negating is exact, so only the sign may differ; either zero has none.
  Require((t[0] == '-') == (x < 0));
  if (x != 0) Require(tq::NumberToText(-x) == (x < 0 ? t.substr(1) : "-" + t));
  if (std::trunc(x) == x && std::fabs(x) <= 1000000) tq::CheckWhole(static_cast<long long>(x));
  return 0;
}
