// The game's own rules applied to a field read off the screen.
#include "support/field_keys.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "field/field.h"
#include "rules/rules.h"

namespace tq::test {

namespace {

// Printable's cells: one character, or {code}.
std::optional<std::vector<std::uint8_t>> Cells(const std::string& row) {
  // Reads a row left to right, turning each plain character or {code} group into one byte, so that
  // positions in the result are screen columns.
  std::vector<std::uint8_t> cells;
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (row[i] != '{') {
      cells.push_back(static_cast<std::uint8_t>(row[i]));
      continue;
    }
    const std::size_t close = row.find('}', i);
    // Allows one to three characters between the braces: for "{200}" at i = 0, close is 4, exactly
    // i + 4. The limit also keeps code at 999 or less before the range check.
    if (close == std::string::npos || close == i + 1 || close > i + 4) return std::nullopt;
    int code = 0;
    for (std::size_t j = i + 1; j < close; ++j) {
      if (row[j] < '0' || row[j] > '9') return std::nullopt;
      code = code * 10 + (row[j] - '0');
    }
    if (code > 255) return std::nullopt;
    cells.push_back(static_cast<std::uint8_t>(code));
    // Leaves i on the closing brace; the loop's own step moves past it.
    i = close;
  }
  if (cells.size() != 20) return std::nullopt;
  return cells;
}

// The code of the card at a place: its rank, EmptyMark for blanks.
std::optional<double> CardAt(const std::array<std::vector<std::uint8_t>, 4>& cells, field::CardPlace place) {
  // The suit stands one row above the rank in the same column. Both cells must be blank for an
  // empty place; a blank rank under a suit gives nothing.
  const std::uint8_t suit = cells[place.suitRow][place.column];
  const std::uint8_t rank = cells[place.suitRow + 1][place.column];
  if (suit == ' ' && rank == ' ') return EmptyMark;
  const std::string_view letters(kRankLetters);
  const std::size_t at = letters.find(static_cast<char>(rank));
  if (rank == ' ' || at == std::string_view::npos) return std::nullopt;
  // Ranks count from 1, so the first of kRankLetters gives 1.
  return static_cast<double>(at + 1);
}

}  // namespace

// Fills in only the rank letters, the piles and the slots' codes; everything else keeps
// GameState's defaults, so the result suits only rules that need no more than these. One
// unreadable place rejects the whole field.
std::optional<GameState> FieldState(const std::array<std::string, 4>& rows) {
  std::array<std::vector<std::uint8_t>, 4> cells;
  for (int r = 0; r < 4; ++r) {
    auto row = Cells(rows[r]);
    if (!row) return std::nullopt;
    cells[r] = *row;
  }
  GameState g;
  g.RankLetters = kRankLetters;
  auto right = CardAt(cells, field::PilePlace(Pile::Right));
  auto left = CardAt(cells, field::PilePlace(Pile::Left));
  if (!right || !left) return std::nullopt;
  g.RightPile = *right;
  g.LeftPile = *left;
  for (int s = 0; s < kOpenSlots; ++s) {
    auto mine = CardAt(cells, field::SlotPlace(Side::Player, s));
    auto theirs = CardAt(cells, field::SlotPlace(Side::Computer, s));
    if (!mine || !theirs) return std::nullopt;
    g.PlayerSlots[s].code = *mine;
    g.ComputerSlots[s].code = *theirs;
  }
  return g;
}

std::optional<KeyChoice> NextKey(const GameState& g) {
  // FindPlayable's second is the player's slot, its first the computer's. Slots count from 0 and
  // keys from 1, so slot 2 is key 3.
  const int s = FindPlayable(g).second;
  if (s == kNoSlot) return std::nullopt;
  return KeyChoice{s + 1, ChoosePile(g, RankOf(g.PlayerSlots[s].code))};
}

// When each of the player's cards fits a pile, the loop finds none to give away and NextKey's
// playable card is pressed instead.
std::optional<KeyChoice> YieldKey(const GameState& g) {
  if (FindPlayable(g).first != kNoSlot) {
    for (int s = 0; s < kOpenSlots; ++s) {
      if (ChoosePile(g, RankOf(g.PlayerSlots[s].code)) == Pile::None) return KeyChoice{s + 1, Pile::None};
    }
  }
  return NextKey(g);
}

}  // namespace tq::test
