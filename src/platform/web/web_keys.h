// The key state of the browser backend: physical keys as Windows virtual-key codes.
// Limitations: only the keys of the shared table. Depends on: nothing but the
// platform layer; the page's events arrive as rows of that table.
#pragma once

#include <array>
#include <cstdint>

#include "platform/kit/physical_keys.h"
#include "platform/platform.h"

namespace tq::platform {

class WebKeyState final : public KeyState {
 public:
  // Where a key press comes from: the keyboard, or a button of the page that
  // holds a key while it is touched. The same key held on both stays down
  // until both have let go.
  enum class Source { Keyboard = 0, Button = 1 };

  // A read of a key is its poll: a press the game has not read yet counts as
  // held at this read even if it was let go of already, and only at this one.
  bool isKeyDown(int vk) override;
  bool anyKeyDown() override { return downCount_ > 0 || unseenCount_ > 0; }

  // A key of the shared table (its row) pressed or released. A second press of
  // a held key and a release of a key not held change nothing.
  void onKey(int row, bool pressed, Source source);
  // The page lost the keyboard or was hidden: nothing counts as held, not even
  // a press the game has not read yet.
  void releaseAll();

 private:
  std::array<std::array<bool, kPhysicalKeyCount>, 2> held_{};  // by source and row
  std::array<std::uint8_t, 256> heldCount_{};  // physical keys held per virtual key
  std::array<bool, 256> unseen_{};             // pressed since the game last read it
  int downCount_ = 0;                          // virtual keys with a count above 0
  int unseenCount_ = 0;                        // virtual keys with unseen_ set
};

}  // namespace tq::platform
