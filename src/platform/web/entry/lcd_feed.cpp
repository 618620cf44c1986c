/* The LCD's text for the page: a GameObserver that keeps the 20 x 4 text of the
 * screen from its events and hands it to the page at the game's pauses, with
 * the level, the total score and whether the GAME OVER screen shows.
 *
 * The game over screen: the end of a deal that leads to no next deal (level 5,
 * or a score of 0 or less) prints "GAME OVER" from column 4 of row 0 and waits
 * for a key; the title that follows clears the screen. Nothing else ever
 * writes those letters there, but the state's own rule for the end of a game
 * is asked as well, so that the flag also says the total score is the game's
 * final one.
 *
 * The deal: every game starts at the title, and nothing draws from the random
 * source between the title and the game's first shuffle, so the source's
 * state while the title shows is the seed that deals the coming game (the
 * clock's seed at the first title, or the page's ?deal=N).
 */
#include "platform/web/entry/lcd_feed.h"

#include <cstring>

namespace tq::web {

namespace {

constexpr char kGameOver[] = "GAME OVER";
constexpr int kGameOverColumn = 4;
// The title: "Speed" between a heart and a spade in row 1, nothing else.
constexpr char kTitle[] = "      \xE9Speed\xE8       ";
constexpr int kTitleRow = 1;

}  // namespace

bool LcdFeed::titleShows() const {
  for (int r = 0; r < platform::LcdText::kRows; ++r) {
    for (int c = 0; c < platform::LcdText::kColumns; ++c) {
      const std::uint8_t want = r == kTitleRow ? static_cast<std::uint8_t>(kTitle[c]) : ' ';
      if (text_.code(c, r) != want) return false;
    }
  }
  return true;
}

void LcdFeed::onClear() {
  text_.clear();
  changed_ = true;
}

void LcdFeed::onScroll() {
  text_.scroll();
  changed_ = true;
}

void LcdFeed::onPut(int column, int row, std::uint8_t code) {
  text_.put(column, row, code);
  changed_ = true;
}

void LcdFeed::onSeedFromClock() {
  started_ = true;
  changed_ = true;
}

LcdInfo LcdFeed::info() const {
  bool shows = true;
  for (std::size_t i = 0; i < std::strlen(kGameOver); ++i) {
    if (text_.code(kGameOverColumn + static_cast<int>(i), 0) != static_cast<std::uint8_t>(kGameOver[i])) {
      shows = false;
      break;
    }
  }
  const bool gameEnded = !(state_.Level < 5 && state_.DealScore > 0);
  return {state_.Level, state_.TotalScore, shows && gameEnded, titleShows(), deal_};
}

void LcdFeed::flush() {
  if (!started_) return;
  if (random_ && titleShows()) deal_ = random_();
  const LcdInfo now = info();
  if (sent_ && !changed_ && now == sentInfo_) return;
  changed_ = false;
  Rows rows = text_.rows();
  if (sent_ && rows == sentRows_ && now == sentInfo_) return;
  sent_ = true;
  sentRows_ = std::move(rows);
  sentInfo_ = now;
  sink_(sentRows_, sentInfo_);
}

}  // namespace tq::web
