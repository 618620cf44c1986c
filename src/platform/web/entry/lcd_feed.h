// The LCD's text for the page's screen reader, from the game's screen events.
// Depends on: the game (its observer and state), the backend's LcdText.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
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
  bool title = false;     // the title screen shows
  // The seed of the game's deals (the one played, or at the title the one to
  // come): a run seeded with it deals that game again.
  std::optional<std::uint32_t> deal;
  bool operator==(const LcdInfo&) const = default;
};

class LcdFeed final : public GameObserver {
 public:
  using Rows = std::array<std::string, platform::LcdText::kRows>;
  using Sink = std::function<void(const Rows& rows, const LcdInfo& info)>;

  // What the program's random source holds now (Program::randomState).
  using RandomState = std::function<std::uint32_t()>;

  // `state` is the program's, read at each flush on the game thread, as is
  // `random`, at each flush while the title shows (none: the deal stays unknown).
  LcdFeed(const GameState& state, Sink sink, RandomState random = nullptr)
      : state_(state), sink_(std::move(sink)), random_(std::move(random)) {}

  void onClear() override;
  void onScroll() override;
  void onPut(int column, int row, std::uint8_t code) override;
  void onSeedFromClock() override;

  // At a pause of the game: hands the rows and the info to the sink if they
  // differ from what it had last, so that many writes between two pauses
  // reach the page once. Nothing goes out before the seeding (start-up).
  void flush();

  const platform::LcdText& text() const { return text_; }
  // What the page hears beside the rows, as of now.
  LcdInfo info() const;

 private:
  bool titleShows() const;

  const GameState& state_;
  Sink sink_;
  RandomState random_;
  platform::LcdText text_;
  std::optional<std::uint32_t> deal_;
  bool started_ = false;
  bool changed_ = false;  // a screen event since the last flush
  Rows sentRows_{};
  LcdInfo sentInfo_{};
  bool sent_ = false;
};

}  // namespace tq::web
