// The key state of the SDL backend: physical keys as Windows virtual-key codes.
// Limitations: only the keys the game reads are mapped. Depends on: nothing here;
// scancodes come as plain ints so that SDL's headers stay in the .cpp files.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>

#include "platform/platform.h"

namespace tq::platform {

// The virtual-key code of a physical key given as an SDL scancode; 0 when the
// game has no use for that key.
int VirtualKeyOfScancode(int scancode);

class SdlKeyState final : public KeyState {
 public:
  bool isKeyDown(int vk) override;  // any thread
  bool anyKeyDown() override;       // any thread

  // Window thread only: a key event, by scancode.
  void onKey(int scancode, bool pressed, bool repeat);
  // Window thread only: a mouse button or a touch (`pointer`) holds a virtual
  // key until it is let go, as a key of the keyboard would; vk 0 holds nothing.
  void holdByPointer(std::int64_t pointer, int vk);
  void releasePointer(std::int64_t pointer);
  // Window thread only: the window lost the keyboard; nothing counts as held.
  void releaseAll();

 private:
  void count(int vk, bool pressed);

  static constexpr int kScancodes = 512;
  std::array<std::atomic<bool>, 256> down_{};
  std::atomic<int> downCount_{0};  // how many of down_ are set
  // Which physical keys are held and how many of them feed each virtual key,
  // so that a virtual key with two physical keys (both Shifts, both Enters)
  // stays down until the last of them is released. Window thread only.
  std::array<bool, kScancodes> held_{};
  std::array<std::uint8_t, 256> heldCount_{};
  std::map<std::int64_t, int> pointers_;  // the virtual key each pointer holds
};

}  // namespace tq::platform
