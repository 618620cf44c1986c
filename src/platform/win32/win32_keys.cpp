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
  if (vk <= 0 || vk > 255) return false;
  if (mouseKey_.load(std::memory_order_relaxed) == vk) return true;
  return (static_cast<unsigned short>(GetAsyncKeyState(vk)) & 0x8000u) != 0;
}

void Win32KeyState::holdByMouse(int vk) {
  mouseKey_.store(vk > 0 && vk <= 255 ? vk : 0, std::memory_order_relaxed);
}

void Win32KeyState::releaseMouse() { mouseKey_.store(0, std::memory_order_relaxed); }

}  // namespace tq::platform
