// Number to text by repeated multiplication in double arithmetic.
//
// The digits come from scaling to one digit before the point and peeling them
// off one by one, not from a correctly rounded conversion, so the last digit
// sometimes differs from what a library formatter would print (926733265094
// comes out as 926733265093.999). The screen must show exactly these digits.
#include "runtime/number_to_text.h"

#include <cmath>

#include "runtime/numeric.h"

namespace tq {
namespace {

// Both lie slightly below 1 and 10, so a value just under a power of ten is scaled
// down once more and its digits round up into the front ("10", not "9.99...").
constexpr double kLowScale = 0.999999999999999;
constexpr double kHighScale = 9.99999999999999;

void AppendDigit(Text& out, int d) { out.push_back(static_cast<char>('0' + d)); }

// The exponent field: "+" and at least three digits above, "-" and at least two
// below, zero-padded after the sign.
void AppendExponent(Text& out, int n) {
  out.push_back(n < 0 ? '-' : '+');
  const int width = n < 0 ? 2 : 3;
  if (n < 0) n = -n;
  char buf[12];
  int len = 0;
  do {
    buf[len++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  for (int i = len; i < width; ++i) out.push_back('0');
  while (len > 0) out.push_back(buf[--len]);
}

}  // namespace

DigitString MakeDigitString(double x) {
  DigitString ds{};
  // Scaling would never bring an infinity or a NaN between 1 and 10.
  if (!std::isfinite(x)) {
    ds.negative = x < 0;
    return ds;
  }
  if (x == 0) return ds;
  if (x < 0) {
    ds.negative = true;
    x = x * -1;
  }
  int e = 1;
  while (x < kLowScale) {
    x = x * 10;
    --e;
  }
  while (x >= kHighScale) {
    x = x / 10;
    ++e;
  }
  for (int& d : ds.digits) {
    d = FloorInt(x);
    x = (x - d) * 10;
  }
  if (x >= 5) {
    int i = 14;
    for (; i >= 0; --i) {
      if (++ds.digits[i] < 10) break;
      ds.digits[i] = 0;
    }
    if (i < 0) {
      ds.digits[0] = 1;
      ++e;
    }
  }
  ds.exponent = e;
  return ds;
}

Text NumberToText(double x) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x < 0 ? "-Infinity" : "Infinity";
  const DigitString ds = MakeDigitString(x);
  const int e = ds.exponent;
  Text out;
  if (ds.negative) out.push_back('-');

  if (e > 15 || e < -3) {
    AppendDigit(out, ds.digits[0]);
    out.push_back('.');
    for (int i = 1; i < 15; ++i) AppendDigit(out, ds.digits[i]);
    out.push_back('e');
    AppendExponent(out, e - 1);
    return out;
  }

  if (e <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-e), '0');
    for (int d : ds.digits) AppendDigit(out, d);
  } else {
    for (int i = 0; i < e; ++i) AppendDigit(out, ds.digits[i]);
    out.push_back('.');
    for (int i = e; i < 15; ++i) AppendDigit(out, ds.digits[i]);
  }
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  return out;
}

}  // namespace tq
