// The process exit of the POSIX backends: flush, then end at once from any thread.
// Limitations: no static destructor or exit handler runs. Depends on: the C library.
#pragma once

#include "platform/platform.h"

namespace tq::platform {

class PosixProcess final : public Process {
 public:
  [[noreturn]] void exit(int code) override;
};

}  // namespace tq::platform
