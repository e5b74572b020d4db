#pragma once
// A benchmark that plays a scene from a fresh tape: an empty data folder of its own, made under
// /tmp and set as the game's data folder. Skips the benchmark with an error when none can be made.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <string>

#include "platform/core/paths.h"

namespace bench_support {

inline bool UseFreshDataFolder(benchmark::State& state, const char* name) {
  std::string folder = std::string("/tmp/rewind-bench-") + name + "-XXXXXX";
  if (!mkdtemp(folder.data())) {
    state.SkipWithError("no data folder");
    return false;
  }
  rw::paths::SetDataFolder(folder);
  return true;
}

}  // namespace bench_support
