// Cost of one frame of the engine loop with 1,000 behaviours (updates, fixed and late updates)
// and 200 routines that keep waiting: time per frame and heap allocations per frame once warm.

#include <benchmark/benchmark.h>

#include "bench/support/alloc_counter.h"
#include "platform/core/world.h"

namespace {

// Measures the time and heap allocations of one world frame under a fixed load. BuildScene makes a
// chain of objects whose Worker reads the transform of the object made just before, plus others
// whose Waiter cycles one routine through three kinds of wait. BM_FrameCost loads that scene once,
// runs untimed frames first, then times RunFrame alone.
class Worker : public rw::Behaviour {
 public:
  float phase = 0;
  rw::Ref<rw::Transform> target;

 protected:
  void OnUpdate() override {
    phase += time().deltaTime;
    transform().setLocalPosition({phase, 0, 0});
  }
  void OnFixedUpdate() override { phase *= 0.999f; }
  void OnLateUpdate() override {
    if (target) phase += target->localPosition().x * 1e-6f;
  }
};

class Waiter : public rw::Behaviour {
 public:
  int ticks = 0;
  rw::Routine Loop(float seconds) {
    for (;;) {
      co_await rw::Wait(seconds);
      ++ticks;
      co_await rw::NextFrame();
      auto ready = [this] { return ticks % 2 == 0 || true; };
      // The condition holds for any count, so this exercises WaitUntil without holding the loop
      // back.
      co_await rw::WaitUntil(ready);
    }
  }

 protected:
  void OnStart() override { StartRoutine(Loop(0.05f + 0.001f * static_cast<float>(ticks))); }
};

void BuildScene(rw::World& w) {
  rw::SceneObject* previous = nullptr;
  for (int i = 0; i < 1000; ++i) {
    rw::SceneObject* o = w.CreateObject("Worker");
    auto* worker = o->AddComponent<Worker>();
    if (previous) worker->target = &previous->transform();
    previous = o;
  }
  for (int i = 0; i < 200; ++i) {
    auto* waiter = w.CreateObject("Waiter")->AddComponent<Waiter>();
    // OnStart derives the wait from ticks, so seeds 0 to 199 spread the waits from 0.05 to 0.249
    // seconds instead of waking every routine together.
    waiter->ticks = i;
  }
}

void BM_FrameCost(benchmark::State& state) {
  rw::World world;
  world.RegisterScene("Bench", BuildScene);
  world.LoadSceneNow("Bench");
  const int64_t frame = rw::SecondsToTicks(1.0 / 72.0);
  for (int i = 0; i < 200; ++i) world.RunFrame(frame);  // warm up: starts, pools, lists
  const uint64_t before = bench_support::Allocations();
  int64_t frames = 0;
  for (auto _ : state) {
    world.RunFrame(frame);
    ++frames;
  }
  // Taken before the counters are filled in, because inserting into that map can itself allocate.
  const uint64_t allocs = bench_support::Allocations() - before;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(frames));
  state.counters["behaviours"] = 1200;
  state.counters["routines"] = 200;
}
BENCHMARK(BM_FrameCost)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
