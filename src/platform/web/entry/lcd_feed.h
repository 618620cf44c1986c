// The LCD's text for the page's screen reader, from the game's screen events.
// Depends on: the game (its observer and state), the backend's LcdText.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "game/game_observer.h"
#include "rules/game_state.h"
#include "platform/web/lcd_text.h"

namespace tq::web {

// What the page hears beside the rows.
struct LcdInfo {
  double level = 0;
  double totalScore = 0;
  bool gameOver = false;  // the GAME OVER screen shows
  bool operator==(const LcdInfo&) const = default;
};

class LcdFeed final : public GameObserver {
 public:
  using Rows = std::array<std::string, platform::LcdText::kRows>;
  using Sink = std::function<void(const Rows& rows, const LcdInfo& info)>;

  // `state` is the program's, read at each flush on the game thread.
  LcdFeed(const GameState& state, Sink sink) : state_(state), sink_(std::move(sink)) {}

  void onClear() override;
  void onScroll() override;
  void onPut(int column, int row, std::uint8_t code) override;
  void onSeedFromClock() override;

  // At a pause of the game: hands the rows and the info to the sink if they
  // differ from what it had last, so that many writes between two pauses
  // reach the page once. Nothing goes out before the seeding (start-up).
  void flush();

  const platform::LcdText& text() const { return text_; }

 private:
  LcdInfo info() const;

  const GameState& state_;
  Sink sink_;
  platform::LcdText text_;
  bool started_ = false;
  bool changed_ = false;  // a screen event since the last flush
  Rows sentRows_{};
  LcdInfo sentInfo_{};
  bool sent_ = false;
};

}  // namespace tq::web
