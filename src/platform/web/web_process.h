// The process services of the browser backend.
// Limitations: the page stays; only the program ends. Depends on: emscripten.
#pragma once

#include "platform/platform.h"

namespace tq::platform {

class WebProcess final : public Process {
 public:
  [[noreturn]] void exit(int code) override;
};

}  // namespace tq::platform
