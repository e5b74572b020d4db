#pragma once
// Counts heap allocations made through operator new in this process. Include it from exactly one
// translation unit of a benchmark program (it replaces the global operators there).
//
// Tracing: the benchmarks read the counter in pairs, before and after what they measure. With
// REWIND_ALLOC_TRACE=1 in the environment, every allocation made between the two reads of a pair
// records its call stack, and the distinct stacks are printed with their counts when the program
// ends, as "module(+offset)" lines that addr2line turns into functions and source lines
// (tools/alloc-trace runs a benchmark that way and does that).

#include <execinfo.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// g++ cannot see that the replaced new and delete pair up through malloc and free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace bench_support {

inline std::atomic<uint64_t> gAllocations{0};

namespace trace {

constexpr int kDepth = 24;
constexpr int kStacks = 512;

struct Stack {
  std::array<void*, kDepth> frames{};
  int depth = 0;
  uint64_t count = 0;
  std::size_t bytes = 0;
};

// Fixed storage: recording a stack must not allocate.
struct Table {
  std::array<Stack, kStacks> stacks{};
  int used = 0;
  uint64_t dropped = 0;  // stacks beyond the table's room
};

inline Table gTable;
inline std::atomic<bool> gArmed{false};  // between the reads of a pair
inline bool gWarm = false;
inline thread_local bool tInside = false;

inline bool Wanted() {
  static const bool wanted = [] {
    const char* v = std::getenv("REWIND_ALLOC_TRACE");
    return v && *v && std::strcmp(v, "0") != 0;
  }();
  return wanted;
}

// Kept out of line so that the two frames Print skips are always this one and operator new.
[[gnu::noinline]] inline void Record(std::size_t size) {
  if (tInside) return;
  tInside = true;
  Stack probe;
  probe.depth = backtrace(probe.frames.data(), kDepth);
  Stack* found = nullptr;
  for (int i = 0; i < gTable.used && !found; ++i) {
    Stack& s = gTable.stacks[static_cast<std::size_t>(i)];
    if (s.depth == probe.depth &&
        std::memcmp(s.frames.data(), probe.frames.data(), sizeof(void*) * static_cast<std::size_t>(s.depth)) == 0)
      found = &s;
  }
  if (!found && gTable.used < kStacks) {
    found = &gTable.stacks[static_cast<std::size_t>(gTable.used++)];
    *found = probe;
  }
  if (found) {
    ++found->count;
    found->bytes += size;
  } else {
    ++gTable.dropped;
  }
  tInside = false;
}

inline void Print() {
  if (!Wanted()) return;
  tInside = true;
  std::fprintf(stderr, "allocation trace: %d distinct stacks (%llu beyond the table)\n", gTable.used,
               static_cast<unsigned long long>(gTable.dropped));
  for (int i = 0; i < gTable.used; ++i) {
    const Stack& s = gTable.stacks[static_cast<std::size_t>(i)];
    std::fprintf(stderr, "== stack %d: %llu allocations, %zu bytes\n", i,
                 static_cast<unsigned long long>(s.count), s.bytes);
    std::fflush(stderr);
    // Skip the frames of the counter itself.
    if (s.depth > 2) backtrace_symbols_fd(const_cast<void* const*>(s.frames.data()) + 2, s.depth - 2, STDERR_FILENO);
  }
}

struct PrintAtExit {
  ~PrintAtExit() { Print(); }
};
inline PrintAtExit gPrintAtExit;

// Every read of the counter opens or closes the recorded span. backtrace() loads its unwinder the
// first time it runs (which allocates), so it runs once here, outside the recorded allocations.
inline void Toggle() {
  if (!Wanted()) return;
  if (!gWarm) {
    gWarm = true;
    tInside = true;
    void* warm[2];
    backtrace(warm, 2);
    tInside = false;
  }
  gArmed.store(!gArmed.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

}  // namespace trace

inline uint64_t Allocations() {
  const uint64_t n = gAllocations.load(std::memory_order_relaxed);
  trace::Toggle();
  return n;
}

}  // namespace bench_support

void* operator new(std::size_t size) {
  bench_support::gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (bench_support::trace::gArmed.load(std::memory_order_relaxed))
    bench_support::trace::Record(size);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
