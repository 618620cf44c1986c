/* The key state of the SDL backend.
 *
 * Implements: KeyState as a table of 256 flags indexed by Windows virtual-key
 *   code, written by the window thread from SDL key events and read by the game
 *   thread whenever it polls. Keys are taken by physical position (scancode), so
 *   the punctuation keys give the codes of the keys that sit at the same place
 *   on a Japanese keyboard, whatever layout the desktop uses.
 * Limitations: only the keys the game can read are mapped. A key pressed or
 *   released while the window has no focus is not seen; on losing the focus
 *   every key counts as released. Caps Lock is the key itself, held or not,
 *   never the lock state.
 * Dependencies: SDL2 (scancode numbers).
 */
#include "platform/sdl/sdl_keys.h"

#include <SDL.h>

namespace tq::platform {

int VirtualKeyOfScancode(int scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return 0x41 + (scancode - SDL_SCANCODE_A);
  }
  // SDL numbers the top row 1..9 then 0, the keypad likewise.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    return 0x31 + (scancode - SDL_SCANCODE_1);
  }
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
    return 0x61 + (scancode - SDL_SCANCODE_KP_1);
  }
  switch (scancode) {
    case SDL_SCANCODE_0: return 0x30;
    case SDL_SCANCODE_KP_0: return 0x60;
    case SDL_SCANCODE_KP_MULTIPLY: return 0x6A;
    case SDL_SCANCODE_KP_PLUS: return 0x6B;
    case SDL_SCANCODE_KP_MINUS: return 0x6D;
    case SDL_SCANCODE_KP_PERIOD: return 0x6E;
    case SDL_SCANCODE_KP_DIVIDE: return 0x6F;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return 0x0D;
    case SDL_SCANCODE_SPACE: return 0x20;
    case SDL_SCANCODE_BACKSPACE: return 0x08;
    case SDL_SCANCODE_LEFT: return 0x25;
    case SDL_SCANCODE_UP: return 0x26;
    case SDL_SCANCODE_RIGHT: return 0x27;
    case SDL_SCANCODE_DOWN: return 0x28;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return 0x10;
    case SDL_SCANCODE_CAPSLOCK: return 0x14;
    // The punctuation keys by where they sit on a Japanese keyboard: right of
    // L is the semicolon key, right of that the colon key, and so on.
    case SDL_SCANCODE_SEMICOLON: return 0xBB;
    case SDL_SCANCODE_APOSTROPHE: return 0xBA;
    case SDL_SCANCODE_COMMA: return 0xBC;
    case SDL_SCANCODE_MINUS: return 0xBD;
    case SDL_SCANCODE_PERIOD: return 0xBE;
    case SDL_SCANCODE_SLASH: return 0xBF;
    case SDL_SCANCODE_LEFTBRACKET: return 0xC0;   // the at-sign key
    case SDL_SCANCODE_RIGHTBRACKET: return 0xDB;  // the left-bracket key
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH: return 0xDD;     // the right-bracket key
    case SDL_SCANCODE_EQUALS: return 0xDE;        // the caret key
    case SDL_SCANCODE_INTERNATIONAL3: return 0xDC;  // the yen key
    case SDL_SCANCODE_INTERNATIONAL1: return 0xE2;  // the ro key
    default: return 0;
  }
}

bool SdlKeyState::isKeyDown(int vk) {
  if (vk < 0 || vk >= static_cast<int>(down_.size())) return false;
  return down_[static_cast<std::size_t>(vk)].load(std::memory_order_relaxed);
}

bool SdlKeyState::anyKeyDown() { return downCount_.load(std::memory_order_relaxed) > 0; }

void SdlKeyState::onKey(int scancode, bool pressed, bool repeat) {
  if (repeat || scancode < 0 || scancode >= kScancodes) return;
  const int vk = VirtualKeyOfScancode(scancode);
  auto& held = held_[static_cast<std::size_t>(scancode)];
  if (vk == 0 || held == pressed) return;
  held = pressed;
  auto& count = heldCount_[static_cast<std::size_t>(vk)];
  count = static_cast<std::uint8_t>(pressed ? count + 1 : count - 1);
  // The count changes only when a virtual key goes down or comes up.
  const bool was = down_[static_cast<std::size_t>(vk)].exchange(count != 0, std::memory_order_relaxed);
  if (was != (count != 0)) downCount_.fetch_add(was ? -1 : 1, std::memory_order_relaxed);
}

void SdlKeyState::releaseAll() {
  held_.fill(false);
  heldCount_.fill(0);
  for (auto& d : down_) d.store(false, std::memory_order_relaxed);
  downCount_.store(0, std::memory_order_relaxed);
}

}  // namespace tq::platform
