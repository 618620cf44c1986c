// Records the largest single operator new while a piece of code runs.
#pragma once

#include <cstddef>
#include <functional>

namespace tq::test {

// The size of the largest block that `fn` asked operator new for. The probe
// replaces the global operator new of the test program; C libraries' mallocs
// are not seen.
std::size_t LargestAllocationDuring(const std::function<void()>& fn);

}  // namespace tq::test
