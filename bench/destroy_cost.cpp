// What destroying costs: unloading a scene of n props (each with a behaviour running a routine,
// a renderer and a box collider), and destroying 10 objects a frame in a world of many routines.
// Both should grow with what is destroyed, not with what stays.

#include <benchmark/benchmark.h>

#include "bench/support/alloc_counter.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"

namespace {

class Prop : public rw::Behaviour {
 public:
  rw::Routine Idle() {
    for (;;) co_await rw::Wait(1.0f);
  }

 protected:
  void OnStart() override { StartRoutine(Idle()); }
};

void BuildProps(rw::World& w, int count, bool withParts = true) {
  for (int i = 0; i < count; ++i) {
    rw::SceneObject* o = w.CreateObject("Prop");
    o->transform().setLocalPosition({static_cast<float>(i % 100), 0, static_cast<float>(i / 100)});
    o->AddComponent<Prop>();
    if (!withParts) continue;
    o->AddComponent<rw::Renderer>(rw::MeshKind::Box, nullptr);
    o->AddComponent<rw::BoxCollider>();
  }
}

void BM_UnloadScene(benchmark::State& state) {
  rw::log::SetEcho(false);
  const int count = static_cast<int>(state.range(0));
  rw::World world;
  world.RegisterScene("Props", [count](rw::World& w) { BuildProps(w, count); });
  world.RegisterScene("Empty", [](rw::World&) {});
  const int64_t frame = rw::SecondsToTicks(1.0 / 72.0);
  for (auto _ : state) {
    state.PauseTiming();
    world.LoadSceneNow("Props");
    world.RunFrame(frame);
    state.ResumeTiming();
    world.LoadSceneNow("Empty");
  }
  state.counters["props"] = count;
}
BENCHMARK(BM_UnloadScene)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_DestroyTenAFrame(benchmark::State& state) {
  rw::log::SetEcho(false);
  const int routines = static_cast<int>(state.range(0));
  rw::World world;
  world.RegisterScene("Props", [routines](rw::World& w) { BuildProps(w, routines, false); });
  world.LoadSceneNow("Props");
  const int64_t frame = rw::SecondsToTicks(1.0 / 72.0);
  world.RunFrame(frame);
  for (auto _ : state) {
    state.PauseTiming();
    rw::SceneObject* doomed[10];
    for (auto*& o : doomed) {
      o = world.CreateObject("Doomed");
      o->AddComponent<Prop>();
    }
    world.RunFrame(frame);
    state.ResumeTiming();
    for (auto* o : doomed) world.Destroy(o);
    world.RunFrame(frame);
  }
  state.counters["routines"] = routines;
}
BENCHMARK(BM_DestroyTenAFrame)->Arg(1000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// The same frames without the destroys, to subtract.
void BM_FrameWithoutDestroys(benchmark::State& state) {
  rw::log::SetEcho(false);
  const int routines = static_cast<int>(state.range(0));
  rw::World world;
  world.RegisterScene("Props", [routines](rw::World& w) { BuildProps(w, routines, false); });
  world.LoadSceneNow("Props");
  const int64_t frame = rw::SecondsToTicks(1.0 / 72.0);
  world.RunFrame(frame);
  for (auto _ : state) world.RunFrame(frame);
}
BENCHMARK(BM_FrameWithoutDestroys)->Arg(1000)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
