// The key state of the Win32 backend.
#pragma once

#include "platform/platform.h"

namespace tq::platform {

class Win32KeyState final : public KeyState {
 public:
  bool isKeyDown(int vk) override;
};

}  // namespace tq::platform
