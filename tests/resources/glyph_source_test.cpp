// Reading the glyph text art and the checks that keep every code's picture its own.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "glyph_font.h"

namespace tq::resgen {
namespace {

const std::string kA = "@065 A\n.###.\n#...#\n#...#\n#####\n#...#\n#...#\n#...#\n";

TEST(GlyphText, ReadsRowsAsDotsLeftToRight) {
  GlyphTable table;
  // The comment line and the blank line in front of the glyph must be skipped without an error.
  ASSERT_EQ(parseGlyphText("# letters\n\n" + kA, "t.txt", table), "");
  ASSERT_TRUE(table[65].has_value());
  EXPECT_EQ(table[65]->rows[0], 0b01110);
  EXPECT_EQ(table[65]->rows[3], 0b11111);
  // lit takes the column first, then the row: row 1 is "#...#", so column 0 is lit and column 1 is
  // not.
  EXPECT_TRUE(table[65]->lit(0, 1));
  EXPECT_FALSE(table[65]->lit(1, 1));
  EXPECT_TRUE(table[65]->lit(4, 6));
  for (int code = 0; code < 256; ++code) {
    if (code == 65) continue;
    EXPECT_FALSE(table[code].has_value()) << code;
  }
}

struct BadText {
  const char* what;
  std::string text;
  const char* line;  // the error names this line
};
// Named by what is wrong: the test lists (and CTest's names) show that, not the bytes.
void PrintTo(const BadText& bad, std::ostream* out) { *out << bad.what; }

class GlyphTextError : public ::testing::TestWithParam<BadText> {};

TEST_P(GlyphTextError, IsReportedWithItsLine) {
  GlyphTable table;
  const std::string error = parseGlyphText(GetParam().text, "t.txt", table);
  EXPECT_EQ(error.rfind(std::string("t.txt:") + GetParam().line + ":", 0), 0u) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GlyphTextError,
    ::testing::Values(BadText{"short row", "@001\n.###.\n#..#\n", "3"},
                      BadText{"long row", "@001\n.####.\n", "2"},
                      BadText{"stray character", "@001\n.#o#.\n", "2"},
                      BadText{"code too large", "@256\n", "1"},
                      BadText{"no code", "@ A\n", "1"},
                      BadText{"junk after code", "@12x\n", "1"},
                      BadText{"text outside a glyph", "hello\n", "1"},
                      BadText{"drawn twice", kA + kA, "9"},
                      BadText{"too few rows at the end", "\n@070 F\n#####\n#....", "2"}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter's name, so the
      // spaces of the description are replaced.
      std::string name = info.param.what;
      for (char& c : name)
        if (c == ' ') c = '_';
      return name;
    });

// A full table of distinct patterns: code c lights the dots of c + 1 in
// binary over the first two rows, and code 32 stays blank.
GlyphTable distinctTable() {
  GlyphTable t;
  for (int code = 0; code < 256; ++code) {
    Glyph g;
    if (code != 32) {
      // Code 65 gives 66, binary 1000010: the low five bits put 2 in row 0 and the rest puts 2 in
      // row 1. Adding one keeps code 0 from being blank, and code 255 gives 256, which still fits
      // as 0 and 8.
      g.rows[0] = static_cast<std::uint8_t>((code + 1) & 0x1F);
      g.rows[1] = static_cast<std::uint8_t>((code + 1) >> 5);
    }
    t[code] = g;
  }
  return t;
}

TEST(GlyphTableCheck, AcceptsAFullDistinctSet) { EXPECT_EQ(checkGlyphTable(distinctTable()), ""); }

TEST(GlyphTableCheck, RejectsTwinsBlanksAndGaps) {
  GlyphTable twins = distinctTable();
  // The message must name both codes of the pair, the lower one first.
  twins[200] = twins[65];
  EXPECT_NE(checkGlyphTable(twins).find("65 and 200"), std::string::npos);

  GlyphTable blank = distinctTable();
  // An empty glyph is allowed for code 32 alone, so the same picture at 127 must be refused.
  blank[127] = Glyph{};
  EXPECT_NE(checkGlyphTable(blank).find("127"), std::string::npos);

  GlyphTable inkedSpace = distinctTable();
  inkedSpace[32]->rows[6] = 1;
  EXPECT_NE(checkGlyphTable(inkedSpace).find("32"), std::string::npos);

  GlyphTable gap = distinctTable();
  // reset removes the entry altogether, which is reported as missing, unlike a glyph that is
  // present but has no dots.
  gap[7].reset();
  EXPECT_NE(checkGlyphTable(gap).find("7 is missing"), std::string::npos);
}

}  // namespace
}  // namespace tq::resgen
