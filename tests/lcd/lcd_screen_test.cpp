// The LCD's cursor, wrapping, line ends and deferred scroll, read back from pixels.
#include <gtest/gtest.h>

#include "lcd/print_number.h"
#include "support/headless_game.h"

namespace tq::test {
namespace {

using Rows = std::array<std::string, 4>;

// The text must be at most 20 characters long: the unsigned subtraction wraps for a longer one and
// asks for an enormous string.
std::string Pad(const std::string& s) { return s + std::string(20 - s.size(), ' '); }
const std::string kTwenty = "ABCDEFGHIJKLMNOPQRST";

// Runs start-up on a fresh headless program, then `body` on its screen.
class LcdTest : public ::testing::Test {
 protected:
  template <typename F>
  void onScreen(F body) {
    // The body runs inside the program's run, after StartUp, so tests draw in there and mostly
    // read rows once it has returned.
    game.hp.run([&] {
      game.internals.StartUp();
      body(game.internals.screen());
    });
  }
  HeadlessGame game;
};

TEST_F(LcdTest, ClearedDisplayReadsBlank) {
  onScreen([](LcdScreen&) {});
  EXPECT_EQ(game.rows(), (Rows{Pad(""), Pad(""), Pad(""), Pad("")}));
}

TEST_F(LcdTest, TwentyCharactersWithLineEndOnRowOneSkipARow) {
  // The fixture's game outlives the run, so the cursor can still be read through this pointer
  // afterwards.
  LcdScreen* s = nullptr;
  onScreen([&](LcdScreen& screen) {
    s = &screen;
    screen.locate(0, 1);
    // The twentieth character wraps the cursor from row 1 to row 2, and the line end then moves it
    // on to row 3, leaving row 2 blank.
    screen.print(kTwenty, true);
  });
  EXPECT_EQ(game.rows(), (Rows{Pad(""), kTwenty, Pad(""), Pad("")}));
  EXPECT_EQ(s->column(), 0);
  EXPECT_EQ(s->row(), 3);
}

TEST_F(LcdTest, TwentyCharactersWithLineEndOnRowThreeScrollTwice) {
  onScreen([&](LcdScreen& screen) {
    // Each of the upper rows is labelled with its own digit, so the surviving digit tells how far
    // the display scrolled.
    for (int r = 0; r < 3; ++r) {
      screen.locate(0, r);
      screen.print(std::string(1, static_cast<char>('0' + r)), false);
    }
    screen.locate(0, 3);
    // Both the wrap and the line end leave the last row, so there are two scrolls: "2" goes from
    // row 2 to row 0 and the letters from row 3 to row 1.
    screen.print(kTwenty, true);
  });
  EXPECT_EQ(game.rows(), (Rows{Pad("2"), kTwenty, Pad(""), Pad("")}));
}

TEST_F(LcdTest, FullLastRowWithoutLineEndWaitsToScroll) {
  LcdScreen* s = nullptr;
  onScreen([&](LcdScreen& screen) {
    s = &screen;
    screen.locate(0, 2);
    screen.print("above", false);
    screen.locate(0, 3);
    screen.print(kTwenty, false);
  });
  EXPECT_EQ(game.rows(), (Rows{Pad(""), Pad(""), Pad("above"), kTwenty}));
  EXPECT_EQ(s->column(), 0);
  EXPECT_EQ(s->row(), 3);
  // Filling the last row only counts a scroll; the cursor is already at column 0, but the picture
  // has not moved.
  EXPECT_EQ(s->pendingScroll(), 1);
}

// The pending scroll happens before the next character of any later print,
// whatever that character is and wherever locate has put the cursor.
TEST_F(LcdTest, PendingScrollComesBeforeTheNextCharacter) {
  struct Case {
    const char* name;
    std::string text;
    Rows expected;
  };
  // Every case scrolls exactly once, moving "above" from row 1 to row 0. Z lands behind it at
  // column 5 because it is drawn after the scroll; drawn before, it would have left the display
  // with the old row 0.
  const std::vector<Case> cases = {
      {"ignored control code", std::string(1, '\x01'), {Pad("above"), kTwenty, kTwenty, Pad("")}},
      {"code 13", "\r", {Pad("above"), kTwenty, kTwenty, Pad("")}},
      {"a letter at (5, 0)", "Z", {Pad("aboveZ"), kTwenty, kTwenty, Pad("")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs its own program, so that neither rows nor a pending scroll carry over from
    // the case before.
    HeadlessGame fresh;
    fresh.hp.run([&] {
      fresh.internals.StartUp();
      LcdScreen& screen = fresh.internals.screen();
      screen.locate(0, 1);
      screen.print("above", false);
      screen.locate(0, 2);
      screen.print(kTwenty, false);
      screen.locate(0, 3);
      screen.print(kTwenty, false);  // rows 2 and 3 full, pending scroll
      screen.locate(5, 0);
      screen.print(c.text, false);
    });
    EXPECT_EQ(fresh.rows(), c.expected);
    EXPECT_EQ(fresh.internals.screen().pendingScroll(), 0);
  }
}

TEST_F(LcdTest, ClearKeepsThePendingScrollForTheFirstCharacter) {
  onScreen([&](LcdScreen& screen) {
    screen.locate(0, 3);
    screen.print(kTwenty, false);
    screen.clear();
    EXPECT_EQ(screen.pendingScroll(), 1);
    screen.print("X", false);  // scrolls the blank display, then draws at (0, 0)
  });
  // X survives on row 0 only because the scroll comes first; in the other order it would be pushed
  // off the top.
  EXPECT_EQ(game.rows(), (Rows{Pad("X"), Pad(""), Pad(""), Pad("")}));
}

TEST_F(LcdTest, CarriageReturnOnLastRowScrollsAtOnce) {
  onScreen([&](LcdScreen& screen) {
    screen.locate(0, 3);
    // Unlike a full row, code 13 leaves nothing pending: "AB" moves up to row 2 immediately and
    // "CD" starts at column 0 of row 3.
    screen.print("AB\rCD", false);
  });
  EXPECT_EQ(game.rows(), (Rows{Pad(""), Pad(""), Pad("AB"), Pad("CD")}));
}

TEST_F(LcdTest, ControlCodesNeitherDrawNorMove) {
  onScreen([&](LcdScreen& screen) {
    screen.locate(3, 0);
    std::string text = "A";
    // The codes are appended one by one because code 0 would end a string literal. Code 13 is left
    // out, as it moves the cursor.
    for (int c = 0; c < 32; ++c) {
      if (c != 13) text.push_back(static_cast<char>(c));
    }
    text += "B";
    screen.print(text, false);
  });
  // B directly after A shows that none of the 31 codes between them took up a column.
  EXPECT_EQ(game.row(0), Pad("   AB"));
}

TEST_F(LcdTest, EmptyPrintMovesOnlyWithALineEnd) {
  onScreen([&](LcdScreen& screen) {
    screen.locate(4, 1);
    screen.print("", false);
    EXPECT_EQ(screen.column(), 4);
    EXPECT_EQ(screen.row(), 1);
    screen.print("", true);
    EXPECT_EQ(screen.column(), 0);
    EXPECT_EQ(screen.row(), 2);
    screen.locate(0, 0);
    screen.print("top", false);
    screen.locate(7, 3);
    screen.print("", true);  // scrolls
    EXPECT_EQ(screen.row(), 3);
  });
  // The line end on row 3 pushed "top" off row 0, even though no character was printed with it.
  EXPECT_EQ(game.row(0), Pad(""));
}

TEST_F(LcdTest, LocateNeverDrawsOrScrolls) {
  onScreen([&](LcdScreen& screen) {
    screen.locate(0, 3);
    screen.print(kTwenty, false);
    // Positions outside the display on either side are accepted. The test checks only the pending
    // scroll and the picture, not where the cursor ends up.
    screen.locate(-40, 99);
    screen.locate(25, -3);
    EXPECT_EQ(screen.pendingScroll(), 1);
  });
  EXPECT_EQ(game.row(3), kTwenty);
}

TEST_F(LcdTest, PrintNumberPutsABlankBeforeNonNegativeNumbers) {
  struct Case {
    double x;
    std::string shown;
  };
  const std::vector<Case> cases = {{0, " 0"}, {12, " 12"}, {-3, "-3"}, {0.5, " 0.5"}, {-0.0, " 0"}};
  onScreen([&](LcdScreen& screen) {
    for (std::size_t i = 0; i < cases.size(); ++i) {
      screen.locate(0, static_cast<int>(i % 4));
      // The fifth number shares row 0 with the first, starting at column 10, since there are only
      // four rows.
      if (i == 4) screen.locate(10, 0);
      PrintNumber(screen, cases[i].x, false);
      // The cursor advances by exactly the shown text, with no blank after the number: " 0.5"
      // takes four columns.
      EXPECT_EQ(screen.column(), (i == 4 ? 10 : 0) + static_cast<int>(cases[i].shown.size()));
    }
    screen.locate(0, 1);
  });
  // Negative zero shows as " 0", like zero. The first literal fills columns 0 to 9, so the second
  // number starts at column 10.
  EXPECT_EQ(game.row(0), Pad(" 0        " + std::string(" 0")));
  EXPECT_EQ(game.row(1), Pad(" 12"));
  EXPECT_EQ(game.row(2), Pad("-3"));
  EXPECT_EQ(game.row(3), Pad(" 0.5"));
}

TEST_F(LcdTest, LevelAndNumberWithLineEnd) {
  onScreen([&](LcdScreen& screen) {
    screen.locate(2, 1);
    screen.print("LEVEL", false);
    PrintNumber(screen, 1, true);
    EXPECT_EQ(screen.column(), 0);
    EXPECT_EQ(screen.row(), 2);
  });
  // The gap between word and number is the blank that PrintNumber puts in place of a minus sign.
  EXPECT_EQ(game.row(1), Pad("  LEVEL 1"));
}

}  // namespace
}  // namespace tq::test
