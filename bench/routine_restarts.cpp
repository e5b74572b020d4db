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

// A routine that waits a second at a time, as most of a big scene's routines do.
class Idler : public rw::Behaviour {
 public:
  rw::Routine Idle() {
    for (;;) co_await rw::Wait(1.0f);
  }

 protected:
  void OnStart() override { StartRoutine(Idle()); }
};

// A whole frame among many routines (first argument) while a few of them (second argument) are
// stopped and started again every frame. The stops must add the same few microseconds whatever
// the number alive: compare each row with the one of no stops.
void BM_FewStopAmongMany(benchmark::State& state) {
  const int alive = static_cast<int>(state.range(0));
  const int stopping = static_cast<int>(state.range(1));
  rw::World world;
  world.RegisterScene("Bench", [alive, stopping](rw::World& w) {
    w.ReserveRoutines(static_cast<size_t>(alive + stopping));
    for (int i = 0; i < alive; ++i) w.CreateObject("Idler")->AddComponent<Idler>();
    for (int i = 0; i < stopping; ++i) w.CreateObject("Restarter")->AddComponent<Restarter>();
  });
  world.LoadSceneNow("Bench");
  const int64_t frame = rw::SecondsToTicks(1.0 / 72.0);
  for (int i = 0; i < 720; ++i) world.RunFrame(frame);  // ten seconds: lists at their size
  uint64_t allocations = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    const uint64_t before = bench_support::Allocations();
    world.RunFrame(frame);
    allocations += bench_support::Allocations() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
  state.counters["routines"] = static_cast<double>(world.runningRoutineCount());
}
BENCHMARK(BM_FewStopAmongMany)
    ->ArgsProduct({{20000, 50000}, {0, 4}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
