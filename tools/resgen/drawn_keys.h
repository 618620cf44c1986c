// The keys drawn on the device picture as a table for the backends: where each
// lies and which virtual key it presses.
#pragma once

#include <cstdint>
#include <vector>

#include "byte_buffer.h"
#include "keyboard_layout.h"

namespace tq::resgen {

// The Windows virtual-key code a drawn key presses, or 0 for a key of the
// pocket computer that has no key on a PC keyboard (OFF, BRK, MODE...).
// Digits and signs of the number block (style "light") are the number pad's.
int VirtualKeyOfDrawnKey(const KeyCap& key);

// drawn_keys.cpp: GeneratedKeyboard() (src/platform/kit/drawn_keys.h), the
// hash of the device picture's file (platform::PictureHash, by which the
// backends tell it from a user's own) and one { x, y, width, height, virtual
// key } per drawn key that presses one.
Bytes DrawnKeySource(const std::vector<KeyCap>& keys, const Bytes& skinFile);

// drawn_keys.txt, the same table for scripts: after the comment lines (#), one
// line "vk x y width height" per drawn key, the virtual key in hex (0x61).
Bytes DrawnKeyText(const std::vector<KeyCap>& keys);

}  // namespace tq::resgen
