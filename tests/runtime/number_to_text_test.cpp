// Tests of number to text: the screen's exact digits, fixed and exponent forms.
#include "runtime/number_to_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace tq {
namespace {

TEST(NumberToText, WritesTheDigitsTheScreenShows) {
  struct Case {
    double x;
    const char* want;
  };
  const Case cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {12, "12"},
      {-3, "-3"},
      {0.5, "0.5"},
      {100, "100"},
      {12.5, "12.5"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {0.0001, "0.0001"},
      {-0.0001, "-0.0001"},
      {0.00001, "1.00000000000000e-05"},
      {0.00000015, "1.50000000000000e-07"},
      {123456789012345, "123456789012345"},
      {999999999999999, "1.00000000000000e+015"},
      {1234567890123456, "1.23456789012346e+015"},
      {1e20, "1.00000000000000e+020"},
      {-1e20, "-1.00000000000000e+020"},
      {1e100, "1.00000000000000e+100"},
      {1e-100, "1.00000000000000e-100"},
      {9.99999999999999, "10"},
      {0.999999999999999, "1"},
      {1 + 1.0 / 32768, "1.00003051757813"},  // a 16th digit of exactly 5 rounds up
      {2147483648, "2147483648"},
      {926733265094, "926733265093.999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(NumberToText(c.x), c.want);
  }
}

// The extremes of the double range: the widest text is a negative number with a
// three-digit negative exponent.
TEST(NumberToText, ExtremesOfTheRange) {
  EXPECT_EQ(NumberToText(-4.9406564584124654e-324), "-4.94065645841247e-324");
  EXPECT_EQ(NumberToText(1.7976931348623157e308), "1.79769313486232e+308");
}

// The game never prints them, but the conversion must still come back.
TEST(NumberToText, InfinitiesAndNotANumberHaveTextsOfTheirOwn) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(NumberToText(inf), "Infinity");
  EXPECT_EQ(NumberToText(-inf), "-Infinity");
  EXPECT_EQ(NumberToText(std::numeric_limits<double>::quiet_NaN()), "NaN");
  const DigitString ds = MakeDigitString(-inf);
  EXPECT_TRUE(ds.negative);
  EXPECT_EQ(ds.exponent, 0);
}

TEST(MakeDigitString, ScalesIntoOneDigitBeforeThePoint) {
  struct Case {
    double x;
    std::string digits;
    int exponent;
    bool negative;
  };
  const Case cases[] = {
      {0, "000000000000000", 0, false},
      {-0.0, "000000000000000", 0, false},
      {-12.5, "125000000000000", 2, true},
      {0.00001, "100000000000000", -4, false},
      // Just under a power of ten: scaled down once more, then carried into the front.
      {9.99999999999999, "100000000000000", 2, false},
      {999999999999999, "100000000000000", 16, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    const DigitString ds = MakeDigitString(c.x);
    std::string digits;
    for (int d : ds.digits) digits.push_back(static_cast<char>('0' + d));
    EXPECT_EQ(digits, c.digits);
    EXPECT_EQ(ds.exponent, c.exponent);
    EXPECT_EQ(ds.negative, c.negative);
  }
}

TEST(NumberToText, WholeNumbersUpToAMillionAreExact) {
  for (int n = -1000000; n <= 1000000; ++n) {
    const Text got = NumberToText(n);
    if (got != std::to_string(n)) {
      FAIL() << n << " gave " << got;
    }
  }
}

}  // namespace
}  // namespace tq
