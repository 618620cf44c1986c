// Threads get stacks of a workable size, whatever `ulimit -s` says.
#pragma once

#include <cstddef>

namespace tq::platform {

// The least stack a thread of the game's gets: SDL's video start and libX11's
// locale set-up alone need more than 16 KiB.
inline constexpr std::size_t kLeastThreadStack = std::size_t{1} << 20;

// Before any thread starts: threads made from now on without a stack size of
// their own (std::thread, SDL's) get at least kLeastThreadStack, where the
// system would give them the stack limit (`ulimit -s`) however small. A
// larger limit is left as it is.
void GiveThreadsAWorkableStack();

}  // namespace tq::platform
