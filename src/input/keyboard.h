// The polled keyboard: the first held key in a fixed order, as a character.
#pragma once

#include <cstdint>

#include "input/key_map.h"
#include "platform/platform.h"
#include "runtime/text.h"

namespace tq {

class Keyboard {
 public:
  explicit Keyboard(platform::KeyState& keys) : keys_(keys) {}

  bool isKeyDown(int vk) { return keys_.isKeyDown(vk); }
  // The virtual-key code of the first held key in scan order, or 0.
  int scanKeys();
  // The held key's character as a one-character text; code 0 when none.
  Text readKey();
  void fillKeyMap() { FillKeyMap(keyMap_); }

  std::int16_t capsMode() const { return capsMode_; }

 private:
  platform::KeyState& keys_;
  KeyMap keyMap_{};
  std::int16_t capsMode_ = 0;
  std::uint8_t capsKeyWasDown_ = 0;
};

}  // namespace tq
