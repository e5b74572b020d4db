// Making and removing colliders: a static trigger box, a static solid box and a box on a moving
// body, each created, stepped once and destroyed per iteration.

#include <benchmark/benchmark.h>

#include "bench/support/alloc_counter.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace {

// Times what box colliders cost a running world in three situations: coming and going, changing
// size, and lying still in large numbers. Each benchmark registers a small scene, loads it and
// runs at least one frame before its timed loop, so building the scene stays out of the result.
// Timing covers whole frames, not the collider calls alone. The enum's values travel as the
// benchmark argument and are cast back inside BM_BoxSpawn.
enum Kind { kTrigger, kStaticSolid, kOnBody };

void BM_BoxSpawn(benchmark::State& state) {
  rw::log::SetEcho(false);
  const auto kind = static_cast<Kind>(state.range(0));
  rw::World world;
  world.RegisterScene("Bench", [](rw::World& w) {
    w.CreateObject("Floor")->AddComponent<rw::BoxCollider>()->setSize({20, 0.2f, 20});
  });
  world.LoadSceneNow("Bench");
  const int64_t frame = rw::SecondsToTicks(1.0 / 72.0);
  world.RunFrame(frame);
  int64_t made = 0;
  const uint64_t before = bench_support::Allocations();
  for (auto _ : state) {
    rw::SceneObject* o = world.CreateObject("Box");
    o->transform().setLocalPosition({0, 1, 0});
    auto* box = o->AddComponent<rw::BoxCollider>();
    box->setSize({0.5f, 0.5f, 0.5f});
    // kStaticSolid matches neither test, so that box stays solid and gets no body.
    if (kind == kTrigger) box->setIsTrigger(true);
    if (kind == kOnBody) o->AddComponent<rw::Rigidbody>();
    world.RunFrame(frame);
    // Objects leave in the destroy step at a frame's end, so the second frame is needed for the
    // box to go before the next iteration makes another. One iteration therefore times two frames.
    world.Destroy(o);
    world.RunFrame(frame);
    ++made;
  }
  state.counters["allocs_per_spawn"] = benchmark::Counter(
      static_cast<double>(bench_support::Allocations() - before) / static_cast<double>(made));
}
BENCHMARK(BM_BoxSpawn)->Arg(kTrigger)->Arg(kStaticSolid)->Arg(kOnBody)->Unit(benchmark::kMicrosecond);

// A static box grown and shrunk every frame (a volume that breathes).
void BM_BoxResizeEveryFrame(benchmark::State& state) {
  rw::log::SetEcho(false);
  rw::World world;
  // Filled in by the scene's builder during LoadSceneNow, so it must not be used before that call.
  rw::BoxCollider* box = nullptr;
  world.RegisterScene("Bench", [&box](rw::World& w) {
    box = w.CreateObject("Volume")->AddComponent<rw::BoxCollider>();
    box->setIsTrigger(true);
  });
  world.LoadSceneNow("Bench");
  const int64_t frame = rw::SecondsToTicks(1.0 / 72.0);
  int64_t frames = 0;
  world.RunFrame(frame);
  const uint64_t before = bench_support::Allocations();
  for (auto _ : state) {
    // Alternates 1.0, 1.5, 1.0 and so on, so no iteration repeats the size set by the one before.
    const float s = 1.0f + 0.5f * static_cast<float>(frames % 2);
    box->setSize({s, s, s});
    world.RunFrame(frame);
    ++frames;
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(
      static_cast<double>(bench_support::Allocations() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_BoxResizeEveryFrame)->Unit(benchmark::kMicrosecond);

// Static trigger volumes that overlap the static floor, nobody listening: a step should cost what
// an empty step costs, however many there are.
void BM_StaticTriggersInTheFloor(benchmark::State& state) {
  rw::log::SetEcho(false);
  const int count = static_cast<int>(state.range(0));
  rw::World world;
  world.RegisterScene("Bench", [count](rw::World& w) {
    w.CreateObject("Floor")->AddComponent<rw::BoxCollider>()->setSize({200, 0.2f, 200});
    for (int i = 0; i < count; ++i) {
      rw::SceneObject* o = w.CreateObject("Volume");
      // Rows of 50, two units apart: volume 1999 lands at x = 48, z = 28, well inside the floor,
      // which reaches 100 each way.
      o->transform().setLocalPosition({static_cast<float>(i % 50) * 2 - 50, 0,
                                       static_cast<float>(i / 50) * 2 - 50});
      auto* box = o->AddComponent<rw::BoxCollider>();
      box->setIsTrigger(true);
    }
  });
  world.LoadSceneNow("Bench");
  const int64_t frame = rw::SecondsToTicks(1.0 / 72.0);
  for (int i = 0; i < 10; ++i) world.RunFrame(frame);
  for (auto _ : state) world.RunFrame(frame);
}
// The run with 0 volumes has the floor alone and is the baseline for the run with 2000.
BENCHMARK(BM_StaticTriggersInTheFloor)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
