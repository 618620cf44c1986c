// A backend's own type of a surface it made itself, checked: a surface of another kind stops the program.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <type_traits>

#include "platform/platform.h"

namespace tq::platform {

// Backends hand out Surfaces and get them back through the layer; each takes
// them back as its own type here, and only here.
template <typename Own, typename Given>
  requires std::is_base_of_v<Surface, std::remove_const_t<Given>>
auto& OwnSurface(Given& surface) {
  using Wanted = std::conditional_t<std::is_const_v<Given>, const Own, Own>;
  Wanted* own = dynamic_cast<Wanted*>(&surface);
  if (own == nullptr) {
    std::fputs("TQ-316 SPEED: a surface was handed to a backend that did not make it\n", stderr);
    std::abort();
  }
  return *own;
}

}  // namespace tq::platform
