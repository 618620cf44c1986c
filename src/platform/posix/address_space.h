// How much more address space this process may map, under `ulimit -v`.
#pragma once

#include <cstdint>
#include <optional>

namespace tq::platform {

// The limit on the address space (RLIMIT_AS) less what is mapped now; nothing
// when there is no limit or the figures cannot be read.
std::optional<std::uint64_t> AddressSpaceLeft();

}  // namespace tq::platform
