// The key state of the browser backend: physical keys as Windows virtual-key
// codes, every press shown to the game in turn. Limitations: only the keys of
// the shared table. Depends on: nothing but the platform layer; the page's
// events arrive as rows of that table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>

#include "platform/kit/physical_keys.h"
#include "platform/platform.h"

namespace tq::platform {

class WebKeyState final : public KeyState {
 public:
  // Where a key press comes from: the keyboard, or the page (its buttons and
  // the cards on its LCD, which hold a key while they are touched).
  enum class Source { Keyboard = 0, Button = 1 };

  // Presses waiting beyond these many are dropped (a hand mashing the keys
  // while the game does not poll, the level screen say).
  static constexpr std::size_t kMaxPresses = 8;
  // A press let go of this long (page ms) before the game read it is dropped:
  // it belongs to a moment that has passed (a countdown, the level screen).
  static constexpr double kStaleMs = 500;

  // What the game reads: the press whose turn it is, while its turn lasts;
  // SHIFT and CAPS LOCK as they are held.
  bool isKeyDown(int vk) override;
  bool anyKeyDown() override;

  // A key of the shared table (its row) pressed or released at page time
  // `at`. A second press of a held key and a release of a key not held change
  // nothing.
  void onKey(int row, bool pressed, Source source, double at);
  // After each pause of the game, once its events are in: a press's turn ends
  // when the game has read it as held and it has been let go of; then one poll
  // finds no key; then the next press has its turn.
  void nextPoll(double now);
  // Forgets the presses that wait behind the one shown: for a screen that a
  // key ends at once, which presses made before it showed must not end.
  void dropWaiting();
  // The page lost the keyboard, was hidden or covered: nothing counts as held,
  // and the presses waiting are forgotten.
  void releaseAll();

 private:
  struct Press {
    int vk;
    Source source;
    int row;
    bool held;
    double releasedAt;
  };
  enum class Shown { Nothing, Press, Gap };

  static bool IsModifier(int vk) { return vk == 0x10 || vk == 0x14; }

  std::array<std::array<bool, kPhysicalKeyCount>, 2> held_{};  // by source and row
  std::array<int, 2> modifiers_{};  // physical SHIFT and CAPS LOCK keys held
  std::deque<Press> presses_;       // in the order they came; the front is shown
  Shown shown_ = Shown::Nothing;
  bool polled_ = false;             // the game has read what is shown
};

}  // namespace tq::platform
