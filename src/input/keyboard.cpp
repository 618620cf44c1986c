// The polled keyboard: the first held key in a fixed order, as a character.
#include "input/keyboard.h"

namespace tq {

namespace {

constexpr int kShift = 0x10;
constexpr int kCapsLock = 0x14;

}  // namespace

int Keyboard::scanKeys() {
  // Most polls find no key down; a backend that can tell at once spares the 77 reads.
  if (!keys_.anyKeyDown()) return 0;
  // Arrows, Enter, Space and Backspace come before the characters they may hide.
  for (int vk : {0x26, 0x28, 0x25, 0x27, 0x0D, 0x20, 0x08}) {
    if (isKeyDown(vk)) return vk;
  }
  for (int vk = 0x30; vk <= 0x5A; ++vk) {
    if (isKeyDown(vk)) return vk;
  }
  for (int vk = 0x60; vk <= 0x69; ++vk) {
    if (isKeyDown(vk)) return vk - 0x30;  // the pad digits read as the top-row digits
  }
  for (int vk = 0x6A; vk <= 0x6F; ++vk) {
    if (isKeyDown(vk)) return vk;
  }
  for (int vk = 0xBA; vk <= 0xC0; ++vk) {
    if (isKeyDown(vk)) return vk;
  }
  for (int vk = 0xDB; vk <= 0xDE; ++vk) {
    if (isKeyDown(vk)) return vk;
  }
  return 0;
}

Text Keyboard::readKey() {
  if (isKeyDown(kCapsLock)) {
    if (capsKeyWasDown_ == 0) capsMode_ = static_cast<std::int16_t>((capsMode_ + 1) % 2);
    capsKeyWasDown_ = 1;
  } else {
    capsKeyWasDown_ = 0;
  }
  int shift = isKeyDown(kShift) ? 1 : 0;
  int k = scanKeys();
  return Text(1, static_cast<char>(keyMap_[k][2 * capsMode_ + shift]));
}

}  // namespace tq
