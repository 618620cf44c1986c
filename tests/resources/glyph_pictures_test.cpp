// The glyph set and the empty panel as the game reads them: sizes, distinct pictures, seamless cells.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "resource_files.h"

namespace tq::test {
namespace {

class GlyphPictures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    glyphs_ = new std::vector<std::optional<Picture>>;
    for (int code = 0; code < 256; ++code) glyphs_->push_back(readBmp(glyphPath(code)));
  }
  static void TearDownTestSuite() {
    delete glyphs_;
    glyphs_ = nullptr;
  }
  static const std::optional<Picture>& glyph(int code) { return (*glyphs_)[code]; }

  static std::vector<std::optional<Picture>>* glyphs_;
};

std::vector<std::optional<Picture>>* GlyphPictures::glyphs_ = nullptr;

TEST_F(GlyphPictures, EveryCodeHasAThirtyTwoPixelSquare) {
  for (int code = 0; code < 256; ++code) {
    ASSERT_TRUE(glyph(code).has_value()) << glyphPath(code) << " missing or not a BMP the generators write";
    EXPECT_EQ(glyph(code)->width, 32) << "code " << code;
    EXPECT_EQ(glyph(code)->height, 32) << "code " << code;
  }
}

// The screen is read back by matching cells against these pictures, so a
// shared picture would make two codes indistinguishable.
TEST_F(GlyphPictures, PrintableCodesAreAllDifferentAndNoneLooksBlank) {
  std::map<std::vector<std::uint32_t>, int> seen;
  ASSERT_TRUE(glyph(32).has_value());
  seen.emplace(glyph(32)->pixels, 32);
  for (int code = 33; code < 256; ++code) {
    ASSERT_TRUE(glyph(code).has_value()) << "code " << code;
    auto [it, fresh] = seen.emplace(glyph(code)->pixels, code);
    EXPECT_TRUE(fresh) << "code " << code << " looks like code " << it->second;
  }
}

TEST_F(GlyphPictures, BlankPanelCoversTheScreenAndShowsTheBlankGlyphInEveryCell) {
  const auto panel = readBmp(gamePath("res/chr/c256.g_"));
  ASSERT_TRUE(panel.has_value());
  ASSERT_TRUE(glyph(32).has_value());
  // Drawn at (115, 78), it must reach the far corner of cell (19, 3) at (763, 214).
  ASSERT_GE(panel->width, 648);
  ASSERT_GE(panel->height, 136);

  const Picture& blank = *glyph(32);
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 20; ++col) {
      const int x0 = 123 + 32 * col - 115, y0 = 86 + 32 * row - 78;
      int mismatches = 0;
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
          if (panel->at(x0 + x, y0 + y) != blank.at(x, y)) ++mismatches;
      EXPECT_EQ(mismatches, 0) << "cell column " << col << ", row " << row;
    }
  }
}

// A glyph drawn on the panel must not show a frame: its border pixels are
// the panel's own colour, as is the panel between the cells.
TEST_F(GlyphPictures, CellEdgesArePanelColour) {
  ASSERT_TRUE(glyph(32).has_value());
  const std::uint32_t panelColour = glyph(32)->at(0, 0);
  for (int code = 0; code < 256; ++code) {
    ASSERT_TRUE(glyph(code).has_value());
    const Picture& g = *glyph(code);
    for (int i = 0; i < 32; ++i) {
      ASSERT_EQ(g.at(i, 0), panelColour) << "code " << code << " top edge, x " << i;
      ASSERT_EQ(g.at(i, 31), panelColour) << "code " << code << " bottom edge, x " << i;
      ASSERT_EQ(g.at(0, i), panelColour) << "code " << code << " left edge, y " << i;
      ASSERT_EQ(g.at(31, i), panelColour) << "code " << code << " right edge, y " << i;
    }
  }
}

}  // namespace
}  // namespace tq::test
