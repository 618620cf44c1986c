// Tests of text to number: the grammar, the radix literals and the summing order.
#include "runtime/text_to_number.h"

#include <gtest/gtest.h>

#include <cmath>

#include "runtime/number_to_text.h"

namespace tq {
namespace {

TEST(TextToNumber, ReadsTheNumberAtTheFront) {
  struct Case {
    Text s;
    double want;
  };
  const Case cases[] = {
      {"12", 12},      {" \t-12.5xyz", -12.5}, {"+7", 7},        {".5", 0.5},
      {"5.", 5},       {"12 34", 12},          {"1E3", 1},       {"", 0},
      {"abc", 0},      {"&HFF", 255},          {"&hff", 255},    {"&HFFFF", 65535},
      {"&O17", 15},    {"&o17", 15},           {"&O8", 0},       {"&H", 0},
      {"&X1", 0},      {"&", 0},               {"  &h1f", 31},   {"&O178", 15},
      {"&HFFg", 255},  {"&H-1", 0},            {"+-5", 0},       {"\n5", 0},
      {"7 ", 7},       {"0012.50", 12.5},      {"1,5", 1},       {"3.4.5", 3.4},
      {"&H7FFFFFFFFFFFFFF", 576460752303423487.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.s);
    const double got = TextToNumber(c.s);
    EXPECT_EQ(got, c.want);
    EXPECT_EQ(std::signbit(got), std::signbit(c.want));
  }
  for (int d = 0; d <= 9; ++d) EXPECT_EQ(TextToNumber(Text(1, static_cast<char>('0' + d))), d);
}

TEST(TextToNumber, MinusWithoutDigitsIsNegativeZero) {
  for (const Text s : {"-", "- 5", "--5", "-.", "-x"}) {
    SCOPED_TRACE(s);
    const double got = TextToNumber(s);
    EXPECT_EQ(got, 0);
    EXPECT_TRUE(std::signbit(got));
    EXPECT_EQ(NumberToText(got), "0");
  }
}

// Beyond 309 digits the multiplier is infinite: zeros there must add nothing
// (0 x infinity would be no number), a digit that counts makes the sum infinite.
TEST(TextToNumber, VeryLongNumbersStayNumbers) {
  const Text zeros(400, '0');
  EXPECT_EQ(TextToNumber(zeros + "1"), 1);
  EXPECT_EQ(TextToNumber("-" + zeros + "12.5"), -12.5);
  EXPECT_EQ(TextToNumber("1" + zeros), INFINITY);
  EXPECT_EQ(TextToNumber("-1" + zeros), -INFINITY);
  EXPECT_EQ(TextToNumber("0." + zeros + "5"), 0);  // the divisor runs to infinity: +0
}

// The fraction is added digit by digit, not parsed to the nearest double.
TEST(TextToNumber, SumsFractionDigitsInOrder) {
  const double got = TextToNumber("1.15");
  EXPECT_EQ(got, 1 + 0.1 + 0.05);
  EXPECT_EQ(got, std::nextafter(1.15, 2.0));
  EXPECT_EQ(TextToNumber("-1.15"), -(1 + 0.1 + 0.05));
}

// Holds for quarters and tenths. Not for eighths: "0.875" sums to 0.8 + 0.07 +
// 0.005, which misses 7/8 by one step.
TEST(TextToNumber, ReadsBackWhatNumberToTextWritesForQuartersAndTenths) {
  for (double denominator : {4.0, 10.0}) {
    for (int k = -1000; k <= 1000; ++k) {
      const double x = k / denominator;
      const Text text = NumberToText(x);
      ASSERT_EQ(TextToNumber(text), x) << text;
    }
  }
}

}  // namespace
}  // namespace tq
