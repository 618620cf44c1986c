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

// drawn_keys.inc: the C++ definitions kDrawnPictureHash (platform::PictureHash
// of the device picture's file, by which the backends tell it from a user's own) and kDrawnKeys, one { x, y, width, height, virtual key } per
// drawn key that presses one (src/platform/drawn_keys.h).
Bytes DrawnKeyTable(const std::vector<KeyCap>& keys, const Bytes& skinFile);

}  // namespace tq::resgen
