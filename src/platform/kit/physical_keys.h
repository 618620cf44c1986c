// The physical keys the game can read, one table for every backend that names
// keys by where they sit: by USB HID usage (SDL's scancodes are those numbers)
// and by the browser's KeyboardEvent.code, each with its Windows virtual-key code.
//
// The punctuation keys give the codes of the keys at the same place on a
// Japanese keyboard, whatever layout the desktop uses: right of L is the
// semicolon key, right of that the colon key, and so on.
#pragma once

#include <cstddef>
#include <string_view>

namespace tq::platform {

struct PhysicalKey {
  int usage;              // USB HID usage on the keyboard page (0x07)
  std::string_view code;  // KeyboardEvent.code
  int vk;                 // Windows virtual-key code
};

inline constexpr PhysicalKey kPhysicalKeys[] = {
    {0x04, "KeyA", 0x41}, {0x05, "KeyB", 0x42}, {0x06, "KeyC", 0x43}, {0x07, "KeyD", 0x44},
    {0x08, "KeyE", 0x45}, {0x09, "KeyF", 0x46}, {0x0A, "KeyG", 0x47}, {0x0B, "KeyH", 0x48},
    {0x0C, "KeyI", 0x49}, {0x0D, "KeyJ", 0x4A}, {0x0E, "KeyK", 0x4B}, {0x0F, "KeyL", 0x4C},
    {0x10, "KeyM", 0x4D}, {0x11, "KeyN", 0x4E}, {0x12, "KeyO", 0x4F}, {0x13, "KeyP", 0x50},
    {0x14, "KeyQ", 0x51}, {0x15, "KeyR", 0x52}, {0x16, "KeyS", 0x53}, {0x17, "KeyT", 0x54},
    {0x18, "KeyU", 0x55}, {0x19, "KeyV", 0x56}, {0x1A, "KeyW", 0x57}, {0x1B, "KeyX", 0x58},
    {0x1C, "KeyY", 0x59}, {0x1D, "KeyZ", 0x5A},
    // The top row runs 1 to 9 then 0, the keypad likewise.
    {0x1E, "Digit1", 0x31}, {0x1F, "Digit2", 0x32}, {0x20, "Digit3", 0x33},
    {0x21, "Digit4", 0x34}, {0x22, "Digit5", 0x35}, {0x23, "Digit6", 0x36},
    {0x24, "Digit7", 0x37}, {0x25, "Digit8", 0x38}, {0x26, "Digit9", 0x39},
    {0x27, "Digit0", 0x30},
    {0x59, "Numpad1", 0x61}, {0x5A, "Numpad2", 0x62}, {0x5B, "Numpad3", 0x63},
    {0x5C, "Numpad4", 0x64}, {0x5D, "Numpad5", 0x65}, {0x5E, "Numpad6", 0x66},
    {0x5F, "Numpad7", 0x67}, {0x60, "Numpad8", 0x68}, {0x61, "Numpad9", 0x69},
    {0x62, "Numpad0", 0x60},
    {0x55, "NumpadMultiply", 0x6A}, {0x57, "NumpadAdd", 0x6B}, {0x56, "NumpadSubtract", 0x6D},
    {0x63, "NumpadDecimal", 0x6E}, {0x54, "NumpadDivide", 0x6F},
    {0x28, "Enter", 0x0D}, {0x58, "NumpadEnter", 0x0D},
    {0x2C, "Space", 0x20}, {0x2A, "Backspace", 0x08},
    {0x50, "ArrowLeft", 0x25}, {0x52, "ArrowUp", 0x26}, {0x4F, "ArrowRight", 0x27},
    {0x51, "ArrowDown", 0x28},
    {0xE1, "ShiftLeft", 0x10}, {0xE5, "ShiftRight", 0x10}, {0x39, "CapsLock", 0x14},
    {0x33, "Semicolon", 0xBB}, {0x34, "Quote", 0xBA}, {0x36, "Comma", 0xBC},
    {0x2D, "Minus", 0xBD}, {0x37, "Period", 0xBE}, {0x38, "Slash", 0xBF},
    {0x2F, "BracketLeft", 0xC0},   // the at-sign key
    {0x30, "BracketRight", 0xDB},  // the left-bracket key
    // The right-bracket key: the US backslash and, on 102-key boards, the key
    // left of Enter, which browsers also call "Backslash" (so no code of its own here).
    {0x31, "Backslash", 0xDD}, {0x32, "", 0xDD},
    {0x2E, "Equal", 0xDE},      // the caret key
    {0x89, "IntlYen", 0xDC},    // the yen key
    {0x87, "IntlRo", 0xE2},     // the ro key
};

inline constexpr std::size_t kPhysicalKeyCount = sizeof(kPhysicalKeys) / sizeof(kPhysicalKeys[0]);

// The virtual-key code of a key by its HID usage; 0 when the game has no use for it.
constexpr int VirtualKeyOfUsage(int usage) {
  for (const PhysicalKey& k : kPhysicalKeys) {
    if (k.usage == usage) return k.vk;
  }
  return 0;
}

// The row of a key by its KeyboardEvent.code, or -1 when the game has no use for it.
constexpr int PhysicalKeyOfCode(std::string_view code) {
  if (code.empty()) return -1;
  for (std::size_t i = 0; i < kPhysicalKeyCount; ++i) {
    if (kPhysicalKeys[i].code == code) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace tq::platform
