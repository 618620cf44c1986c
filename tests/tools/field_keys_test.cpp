// The keys the scripts press: the game's rules on a field read as printed rows.
#include <gtest/gtest.h>

#include "support/field_keys.h"

namespace tq::test {
namespace {

// The four printed rows of a field: the computer's four ranks, the left and
// right piles' ranks and the player's four, "." for a blank card.
std::array<std::string, 4> Field(const std::string& computer, char left, char right,
                                 const std::string& player) {
  auto suit = [](char rank, const char* glyph) { return std::string(rank == '.' ? " " : glyph); };
  auto rank = [](char r) { return r == '.' ? ' ' : r; };
  std::array<std::string, 4> rows{std::string(10, ' '), std::string(10, ' '), std::string(15, ' '),
                                  std::string(15, ' ')};
  for (char c : computer) {
    rows[0] += suit(c, "{233}");
    rows[1] += rank(c);
  }
  rows[0] += " " + suit(left, "{234}") + "  " + suit(right, "{232}") + " ";
  rows[1] += std::string(" ") + rank(left) + "  " + rank(right) + " ";
  for (char c : player) {
    rows[2] += suit(c, "{235}");
    rows[3] += rank(c);
  }
  rows[2] += " ";
  rows[3] += " ";
  return rows;
}

std::string Shown(const std::optional<KeyChoice>& k) {
  if (!k) return "none";
  const char* pile = k->pile == Pile::Right ? " right" : k->pile == Pile::Left ? " left" : " -";
  return std::to_string(k->key) + pile;
}

TEST(FieldKeys, TheFirstCardThatFitsOrOneThatHandsTheComputerItsMove) {
  struct Case {
    const char* computer;
    char left, right;
    const char* player;
    const char* next;
    const char* yield;
  };
  const Case cases[] = {
      {"A23K", '5', '9', "4Q7A", "1 left", "1 left"},   // the computer cannot play
      {"A23K", '5', '9', "7T8A", "2 right", "2 right"}, // ten on nine
      {"A23K", '5', '9', "Q8KA", "2 right", "2 right"},
      {"6777", '5', '9', "QQQQ", "none", "1 -"},        // only the computer can play
      {"6777", '5', '9', "TQQQ", "1 right", "2 -"},     // both can: a card that fits nowhere
      {"6777", '5', '9', "TTTT", "1 right", "1 right"}, // every card fits: one of them
      {"7777", 'Q', 'K', "A...", "1 right", "1 right"}, // the ace on the king by the wrap
      {"....", 'Q', 'A', "K222", "1 left", "1 left"},   // a step on the left beats the wrap on the right
      {"7777", '.', '3', "2..4", "1 right", "1 right"}, // a closed pile and emptied slots
      {"2777", '.', '3', "..QQ", "none", "1 -"},        // an emptied slot fits nowhere
  };
  for (const Case& c : cases) {
    const auto g = FieldState(Field(c.computer, c.left, c.right, c.player));
    ASSERT_TRUE(g) << c.computer << " " << c.left << c.right << " " << c.player;
    EXPECT_EQ(Shown(NextKey(*g)), c.next) << c.computer << " " << c.left << c.right << " " << c.player;
    EXPECT_EQ(Shown(YieldKey(*g)), c.yield) << c.computer << " " << c.left << c.right << " " << c.player;
  }
}

TEST(FieldKeys, RowsThatAreNoFieldAreRefused) {
  auto field = Field("A23K", '5', '9', "4Q7A");
  EXPECT_TRUE(FieldState(field));
  auto shortRow = field;
  shortRow[3].pop_back();
  auto halfCard = field;
  halfCard[1][15] = ' ';  // the left pile's suit without its rank
  auto notARank = field;
  notARank[3][16] = 'x';
  auto badCode = field;
  badCode[0] = std::string(10, ' ') + "{2333}" + badCode[0].substr(15);
  auto missing = field;
  missing[2].clear();
  for (const auto& rows : {shortRow, halfCard, notARank, badCode, missing}) {
    EXPECT_FALSE(FieldState(rows)) << rows[0] << "|" << rows[1] << "|" << rows[2] << "|" << rows[3];
  }
}

}  // namespace
}  // namespace tq::test
