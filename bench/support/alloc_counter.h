#pragma once
// Counts heap allocations made through operator new in this process. Include it from exactly one
// translation unit of a benchmark program (it replaces the global operators there).

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

// g++ cannot see that the replaced new and delete pair up through malloc and free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace bench_support {
inline std::atomic<uint64_t> gAllocations{0};
inline uint64_t Allocations() { return gAllocations.load(std::memory_order_relaxed); }
}  // namespace bench_support

void* operator new(std::size_t size) {
  bench_support::gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
