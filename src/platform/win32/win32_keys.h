// The key state of the Win32 backend.
#pragma once

#include <atomic>

#include "platform/platform.h"

namespace tq::platform {

class Win32KeyState final : public KeyState {
 public:
  bool isKeyDown(int vk) override;  // any thread

  // Window thread only: the mouse (or a touch, which Windows hands on as the
  // mouse) holds a key drawn on the device picture until it is let go.
  void holdByMouse(int vk);
  void releaseMouse();

 private:
  std::atomic<int> mouseKey_{0};  // the key the mouse holds, or 0; set on the window thread
};

}  // namespace tq::platform
