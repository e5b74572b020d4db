#pragma once
// The timed loop of a frame benchmark: runs `play` (one frame of play) once per iteration and
// reports the heap allocations its frames made, per frame, as "allocs_per_frame". Only the frames
// themselves are counted: the benchmark library allocates a little as its timing loop starts,
// which is not the game's.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/support/alloc_counter.h"

namespace bench_support {

template <class Play>
void MeasureFrames(benchmark::State& state, Play&& play) {
  int64_t frames = 0;
  uint64_t allocations = 0;
  for (auto _ : state) {
    const uint64_t at = Allocations();
    play();
    allocations += Allocations() - at;
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
}

}  // namespace bench_support
