// The process services of the SDL backend.
// Limitations: SDL is left running at exit. Depends on: the C library.
#pragma once

#include "platform/platform.h"

namespace tq::platform {

class SdlProcess final : public Process {
 public:
  [[noreturn]] void exit(int code) override;
};

}  // namespace tq::platform
