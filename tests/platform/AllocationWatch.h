#pragma once

#include <cstddef>

namespace rotulix::test {

// The largest single allocation made through operator new since the last
// reset; the test program replaces the global operator new to keep it.
std::size_t LargestAllocation();
void ResetLargestAllocation();

}  // namespace rotulix::test
