// The pattern the game uses everywhere: stop the routine held in a handle, then start it again
// in the same phase. The cost of a frame must stay flat however long the game has run.

#include <benchmark/benchmark.h>

#include "bench/support/alloc_counter.h"
#include "platform/core/world.h"

namespace {

class Restarter : public rw::Behaviour {
 public:
  rw::RoutineHandle handle;
  rw::Routine Loop() {
    for (;;) co_await rw::NextFrame();
  }

 protected:
  void OnUpdate() override {
    StopRoutine(handle);
    handle = StartRoutine(Loop());
  }
};

// 20 restarts a frame; the argument is how many frames have already run when timing begins.
void BM_RestartCostAfterPlayTime(benchmark::State& state) {
  rw::World world;
  world.RegisterScene("Bench", [](rw::World& w) {
    for (int i = 0; i < 20; ++i) w.CreateObject("Restarter")->AddComponent<Restarter>();
    for (int i = 0; i < 200; ++i) w.CreateObject("Idle")->AddComponent<Restarter>()->setEnabled(false);
  });
  world.LoadSceneNow("Bench");
  const int64_t frame = rw::SecondsToTicks(1.0 / 72.0);
  for (int64_t i = 0; i < state.range(0); ++i) world.RunFrame(frame);
  const uint64_t before = bench_support::Allocations();
  int64_t frames = 0;
  for (auto _ : state) {
    world.RunFrame(frame);
    ++frames;
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(
      static_cast<double>(bench_support::Allocations() - before) / static_cast<double>(frames));
  state.counters["routines"] = static_cast<double>(world.runningRoutineCount());
}
BENCHMARK(BM_RestartCostAfterPlayTime)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
