/* The key state of the SDL backend.
 *
 * Implements: KeyState as a table of 256 flags indexed by Windows virtual-key
 *   code, written by the window thread from SDL key events and read by the game
 *   thread whenever it polls. Keys are taken by physical position (scancode), so
 *   the punctuation keys give the codes of the keys that sit at the same place
 *   on a Japanese keyboard, whatever layout the desktop uses.
 *   A mouse button or a touch held on a key drawn on the device picture holds
 *   that key's code the same way (the window finds the key).
 * Limitations: only the keys the game can read are mapped. A key pressed or
 *   released while the window has no focus is not seen; on losing the focus
 *   every key counts as released, the mouse's and the touches' too. Caps Lock is the key itself, held or not,
 *   never the lock state.
 * Dependencies: the shared table of physical keys (src/platform/kit/physical_keys.h),
 *   whose HID usage numbers are SDL's scancodes.
 */
#include "platform/sdl/sdl_keys.h"

#include "platform/kit/physical_keys.h"

namespace tq::platform {

// SDL's scancodes are the USB HID usage numbers of the keys.
int VirtualKeyOfScancode(int scancode) { return VirtualKeyOfUsage(scancode); }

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
  count(vk, pressed);
}

void SdlKeyState::count(int vk, bool pressed) {
  auto& count = heldCount_[static_cast<std::size_t>(vk)];
  count = static_cast<std::uint8_t>(pressed ? count + 1 : count - 1);
  // The count changes only when a virtual key goes down or comes up.
  const bool was = down_[static_cast<std::size_t>(vk)].exchange(count != 0, std::memory_order_relaxed);
  if (was != (count != 0)) downCount_.fetch_add(was ? -1 : 1, std::memory_order_relaxed);
}

void SdlKeyState::holdByPointer(std::int64_t pointer, int vk) {
  releasePointer(pointer);  // a pointer holds one key at a time
  if (vk <= 0 || vk >= static_cast<int>(down_.size())) return;
  pointers_[pointer] = vk;
  count(vk, true);
}

void SdlKeyState::releasePointer(std::int64_t pointer) {
  auto it = pointers_.find(pointer);
  if (it == pointers_.end()) return;
  const int vk = it->second;
  pointers_.erase(it);
  count(vk, false);
}

void SdlKeyState::releaseAll() {
  pointers_.clear();
  held_.fill(false);
  heldCount_.fill(0);
  for (auto& d : down_) d.store(false, std::memory_order_relaxed);
  downCount_.store(0, std::memory_order_relaxed);
}

}  // namespace tq::platform
