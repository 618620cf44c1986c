// Tests of the byte-string operations.
#include "runtime/text.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

// Checks slicing, building, measuring, joining and comparing of byte strings, in which a zero byte
// is ordinary content and not an end mark. Positions and lengths are doubles that lose their
// fraction: 2.9 and 2.9 take two bytes from position 2. A length of 0 runs to the end, while a
// start below 1 gives nothing instead of moving up to 1.
TEST(SubString, PositionsCountFromOneAndClipAtTheEnds) {
  struct Case {
    const char* s;
    double start, length;
    const char* want;
  };
  const Case cases[] = {
      {"ABCDE", 2, 1, "B"},     {"ABCDE", 3, 0, "CDE"},  {"ABCDE", 4, 9, "DE"},
      {"ABCDE", 0, 1, ""},      {"ABCDE", 6, 1, ""},     {"ABCDE", -1, 1, ""},
      {"ABCDE", 1, 5, "ABCDE"}, {"ABCDE", 5, 0, "E"},    {"ABCDE", 2.9, 2.9, "BC"},
      {"ABCDE", 0.5, 1, ""},    {"ABCDE", 2, -0.5, "BCDE"},
      {"", 1, 1, ""},           {"", 1, 0, ""},          {"", 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.s << "\" start " << c.start << " length "
                                    << c.length);
    EXPECT_EQ(SubString(c.s, c.start, c.length), c.want);
  }
}

TEST(SubString, KeepsZeroBytesAndTheCardLetters) {
  // The length 3 is needed: from the bare literal alone the string would stop at the zero byte and
  // hold just "A".
  const Text withZero("A\0B", 3);
  EXPECT_EQ(SubString(withZero, 2, 1), Text(1, '\0'));
  EXPECT_EQ(SubString(withZero, 2, 0), Text("\0B", 2));
  const Text ranks = "A23456789TJQK";
  EXPECT_EQ(SubString(ranks, 10, 1), "T");
  EXPECT_EQ(SubString(ranks, 13, 1), "K");
}

TEST(CharString, IsOneByteEvenForCodeZero) {
  EXPECT_EQ(CharString(0), Text(1, '\0'));
  // The code is cut to 65, not rounded to 66, which would be "B".
  EXPECT_EQ(CharString(65.9), "A");
  EXPECT_EQ(CharString(255), Text(1, '\xFF'));
  EXPECT_EQ(CharString(232), Text(1, '\xE8'));
}

TEST(TextLength, CountsBytesIncludingZeros) {
  EXPECT_EQ(TextLength(""), 0);
  EXPECT_EQ(TextLength(CharString(0)), 1);
  const Text four = Concat(Concat(CharString(65), CharString(0)), Concat(CharString(9), " "));
  EXPECT_EQ(TextLength(four), 4);
}

TEST(Concat, JoinsAndCopies) {
  EXPECT_EQ(Concat("AB", "CD"), "ABCD");
  EXPECT_EQ(Concat("", "CD"), "CD");
  EXPECT_EQ(Concat("AB", ""), "AB");
  const Text a = "AB";
  // Joining with an empty string must still give separate storage, or the write below would reach
  // a.
  Text joined = Concat(a, "");
  joined[0] = 'X';
  EXPECT_EQ(a, "AB");
}

TEST(CompareText, CodeZeroWeighsNothingButBlanksAndDigitsDo) {
  const Text zero = CharString(0);
  EXPECT_EQ(CompareText("", zero), Order::Equal);
  EXPECT_EQ(CompareText(zero, ""), Order::Equal);
  EXPECT_TRUE(TextEquals(Text("\0\0", 2), ""));
  EXPECT_TRUE(TextEquals(Text("A\0B", 3), "AB"));
  EXPECT_FALSE(TextEquals("", " "));
  EXPECT_FALSE(TextEquals("", "6"));
  EXPECT_FALSE(TextEquals(zero, "6"));
  EXPECT_FALSE(TextEquals("a", "A"));
  EXPECT_TRUE(TextEquals("A23K", Concat(Concat("A", "2"), Concat("3", "K"))));
  // Just inequality is asserted, so this test leaves the direction of the order open.
  EXPECT_NE(CompareText("A", "B"), Order::Equal);
  EXPECT_NE(CompareText("AB", "A"), Order::Equal);
}

}  // namespace
}  // namespace tq
