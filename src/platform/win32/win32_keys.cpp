/* The key state of the Win32 backend.
 *
 * Implements: KeyState from the system's asynchronous key state: a key counts
 *   as held while the high bit of GetAsyncKeyState is set. Virtual-key codes
 *   are the platform layer's own numbering, so nothing is mapped. A key drawn
 *   on the device picture and held with the mouse counts as held too.
 * Limitations: the system reports keys of other applications' windows too;
 *   that is how the game has always read its keys.
 * Dependencies: user32.
 */
#include "platform/win32/win32_keys.h"

#include <windows.h>

namespace tq::platform {

bool Win32KeyState::isKeyDown(int vk) {
  if (vk < 0 || vk > 255) return false;
  if (mouseHeld_[static_cast<std::size_t>(vk)].load(std::memory_order_relaxed)) return true;
  return (static_cast<unsigned short>(GetAsyncKeyState(vk)) & 0x8000u) != 0;
}

void Win32KeyState::holdByMouse(int vk) {
  releaseMouse();
  if (vk <= 0 || vk > 255) return;
  mouseKey_ = vk;
  mouseHeld_[static_cast<std::size_t>(vk)].store(true, std::memory_order_relaxed);
}

void Win32KeyState::releaseMouse() {
  if (mouseKey_ == 0) return;
  mouseHeld_[static_cast<std::size_t>(mouseKey_)].store(false, std::memory_order_relaxed);
  mouseKey_ = 0;
}

}  // namespace tq::platform
