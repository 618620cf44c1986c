// The process services of the Win32 backend.
#pragma once

#include "platform/platform.h"

namespace tq::platform {

class Win32Process final : public Process {
 public:
  [[noreturn]] void exit(int code) override;
};

}  // namespace tq::platform
