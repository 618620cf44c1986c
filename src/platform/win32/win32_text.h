// Text collation and case of the Win32 backend.
#pragma once

#include "platform/platform.h"

namespace tq::platform {

class Win32TextServices final : public TextServices {
 public:
  int compare(const std::uint8_t* a, std::size_t na, const std::uint8_t* b,
              std::size_t nb) override;
  void toUpper(std::uint8_t* s, std::size_t n) override;
};

}  // namespace tq::platform
