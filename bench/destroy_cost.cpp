// What destroying costs: unloading a scene of n props (each with a behaviour running a routine,
// a renderer and a box collider), and destroying 10 objects a frame in a world of many behaviours
// (each with a frame update, or each running a routine). Both should grow with what is destroyed,
// not with what stays.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>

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

// A behaviour with a frame update and no routine.
class Ticker : public rw::Behaviour {
 public:
  int frames = 0;

 protected:
  void OnUpdate() override { ++frames; }
};

void BuildTickers(rw::World& w, int count) {
  for (int i = 0; i < count; ++i) w.CreateObject("Ticker")->AddComponent<Ticker>();
}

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

// Notes when the frame's last system has rendered: what the frame does after that is its
// end-of-frame routines (none here) and its destroy step.
class DestroyStepClock : public rw::WorldSystem {
 public:
  using Clock = std::chrono::steady_clock;
  explicit DestroyStepClock(rw::World&) {}
  int order() const override { return std::numeric_limits<int>::max(); }
  void Render(rw::World&) override { renderedAt = Clock::now(); }
  Clock::time_point renderedAt;
};

// Ten pooled props spawned in one frame and destroyed in the next, among `behaviours` objects
// that stay, each with a behaviour that has a frame update (second argument 0) or runs a routine
// (1). The time is what the destroys add to the end of their frame: the span from the last
// system's render to the frame's end (end-of-frame routines, then the destroy step), less the same
// span of the spawning frame, which has no destroys. So it leaves out what the world's size costs
// every frame anyway, and it should not grow with the world. Counters: heap allocations per frame
// over both frames (`allocs_per_frame`, once warm) and the slowest destroying span seen
// (`worst_us`: now and then the world closes the holes in its lists, in one pass).
void BM_DestroyTenAFrame(benchmark::State& state) {
  rw::log::SetEcho(false);
  const int behaviours = static_cast<int>(state.range(0));
  const bool routines = state.range(1) != 0;
  rw::World world;
  world.RegisterPrefab("Doomed", [](rw::SceneObject& root) { root.AddComponent<Prop>(); });
  world.RegisterScene("Props", [behaviours, routines](rw::World& w) {
    if (routines)
      BuildProps(w, behaviours, false);
    else
      BuildTickers(w, behaviours);
  });
  world.LoadSceneNow("Props");
  auto& clock = world.system<DestroyStepClock>();
  const rw::Prefab* prefab = world.FindPrefab("Doomed");
  const int64_t frame = rw::SecondsToTicks(1.0 / 72.0);
  world.RunFrame(frame);

  rw::SceneObject* doomed[10];
  double spawnSpan = 0, destroySpan = 0;
  auto spanSinceRender = [&clock] {
    return std::chrono::duration<double>(DestroyStepClock::Clock::now() - clock.renderedAt)
        .count();
  };
  auto spawnAndDestroy = [&] {
    for (int i = 0; i < 10; ++i)
      doomed[i] =
          world.Instantiate(prefab, {static_cast<float>(i), 2, 0}, rw::Quaternion::identity());
    world.RunFrame(frame);
    spawnSpan = spanSinceRender();
    for (rw::SceneObject* o : doomed) world.Destroy(o);
    world.RunFrame(frame);
    destroySpan = spanSinceRender();
  };
  // Warm: until the object list has closed its holes twice, so its storage has reached the size
  // it keeps (and the prefab's pool and the routine pool are warm).
  for (int compactions = 0, cycles = 0; compactions < 2 && cycles < 100000; ++cycles) {
    const size_t before = world.objects().slotCount();
    spawnAndDestroy();
    if (world.objects().slotCount() < before) ++compactions;
  }

  const uint64_t allocationsBefore = bench_support::Allocations();
  double worst = 0;
  for (auto _ : state) {
    spawnAndDestroy();
    worst = std::max(worst, destroySpan);
    state.SetIterationTime(std::max(0.0, destroySpan - spawnSpan));
  }
  const uint64_t allocations = bench_support::Allocations() - allocationsBefore;
  state.counters["behaviours"] = behaviours;
  state.counters["routines"] = routines ? behaviours : 0;
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(2 * state.iterations());
  state.counters["worst_us"] = worst * 1e6;
}
BENCHMARK(BM_DestroyTenAFrame)
    ->ArgsProduct({{1000, 20000, 50000}, {0, 1}})
    ->Iterations(3000)  // each iteration runs two whole frames of the world: keep it to seconds
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// A whole frame without destroys, for scale (the same worlds): it grows with the world (every
// behaviour is looked at in each update pass and every waiting routine is checked), which the
// destroys above must not add to.
void BM_FrameWithoutDestroys(benchmark::State& state) {
  rw::log::SetEcho(false);
  const int behaviours = static_cast<int>(state.range(0));
  const bool routines = state.range(1) != 0;
  rw::World world;
  world.RegisterScene("Props", [behaviours, routines](rw::World& w) {
    if (routines)
      BuildProps(w, behaviours, false);
    else
      BuildTickers(w, behaviours);
  });
  world.LoadSceneNow("Props");
  const int64_t frame = rw::SecondsToTicks(1.0 / 72.0);
  world.RunFrame(frame);
  for (auto _ : state) world.RunFrame(frame);
  state.counters["behaviours"] = behaviours;
  state.counters["routines"] = routines ? behaviours : 0;
}
BENCHMARK(BM_FrameWithoutDestroys)
    ->ArgsProduct({{1000, 20000, 50000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
