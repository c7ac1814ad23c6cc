// Replaces the global allocation functions of the platform test program so
// that tests can see how much a reader asked for at once.
#include "tests/platform/AllocationWatch.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> largest{0};
}

namespace rotulix::test {
std::size_t LargestAllocation() {
  return largest.load();
}
void ResetLargestAllocation() {
  largest.store(0);
}
}  // namespace rotulix::test

void* operator new(std::size_t size) {
  std::size_t seen = largest.load();
  while (size > seen && !largest.compare_exchange_weak(seen, size)) {
  }
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
