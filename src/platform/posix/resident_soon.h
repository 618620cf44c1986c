// Memory made resident in the background, before the first writes reach it.
#pragma once

#include <cstddef>

namespace tq::platform {

// Asks the system, on a short-lived thread of its own, to give the pages of
// `rows` rows of `bytesPerRow` bytes each, `stride` bytes apart from `first`
// on, their memory now, as a write would, without writing: no byte changes,
// so it may run beside any use of that memory, and it does no harm if the
// memory is let go of meanwhile. Pages that no row reaches stay as they are.
// Does nothing where the system cannot do it. Returns at once.
void MakeResidentSoon(const void* first, std::size_t stride, std::size_t bytesPerRow, int rows);

}  // namespace tq::platform
