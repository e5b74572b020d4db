// Cost of spawning and destroying 100 prefab instances with bodies every frame (what the
// cyber world's spawners do: snake segments, balls, falling items, bullets): each frame a spawner
// destroys the 100 items of the frame before and instantiates 100 new ones, which fall onto a
// floor. An item is a body with a sphere, a behaviour and an animator with a press clip, and a
// child with a renderer, a trigger sphere (the items' triggers overlap, so pairs end when they
// go) and a sound source. Counters: heap allocations per frame once the prefab's pool is warm,
// through operator new `allocs_per_frame` (the physics' pool of Bullet blocks takes its blocks from
// there too) and through Bullet's unpooled allocator `bullet_allocs_per_frame`, and the time per
// frame.

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <atomic>
#include <cstdlib>
#include <vector>

#include "bench/support/alloc_counter.h"
#include "platform/core/world.h"
#include "platform/media/animation.h"
#include "platform/media/material.h"
#include "platform/media/sound.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace {

// Bullet allocates through its own hooks, not operator new: count those too.
std::atomic<uint64_t> gBulletAllocations{0};
void* CountingAlloc(size_t size) {
  gBulletAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}
void CountingFree(void* p) {
  std::free(p);
}
const bool gHooked = [] {
  btAlignedAllocSetCustom(CountingAlloc, CountingFree);
  return true;
}();

constexpr int kPerFrame = 100;

// An item that counts its frames, as a falling item or bullet would.
class Item : public rw::Behaviour {
 public:
  float fallSpeed = 0;
  int frames = 0;

 protected:
  void OnUpdate() override { ++frames; }
};

class Spawner : public rw::Behaviour {
 public:
  const rw::Prefab* prefab = nullptr;
  std::vector<rw::Ref<rw::SceneObject>> live;

 protected:
  void OnStart() override { live.reserve(kPerFrame); }
  void OnUpdate() override {
    for (auto& item : live)
      world().Destroy(item.get());
    live.clear();
    for (int i = 0; i < kPerFrame; ++i) {
      const rw::Vector3 at{(i % 10) * 0.3f - 1.5f, 1.0f + (i / 10) * 0.3f, 0};
      live.emplace_back(world().Instantiate(prefab, at, rw::Quaternion::identity()));
    }
  }
};

void BuildScene(rw::World& w) {
  rw::SceneObject* floor = w.CreateObject("Floor");
  floor->AddComponent<rw::BoxCollider>()->setSize({20, 0.2f, 20});
  floor->transform().setPosition({0, -0.1f, 0});
  w.CreateObject("Spawner")->AddComponent<Spawner>()->prefab = w.FindPrefab("FallingItem");
}

void BM_SpawnAndDestroy100BodiesPerFrame(benchmark::State& state) {
  rw::World world;
  auto glowMaterial = std::make_shared<rw::Material>();
  auto clip = rw::AudioClip::Create("Whoosh", 0.5);
  auto press = rw::OneShotController(
      "Squash", rw::clips::Press("Squash", "GlowAroundTheFallingItem", {}, {0, -0.05f, 0}, 0.2));
  world.RegisterPrefab("FallingItem", [&](rw::SceneObject& root) {
    auto* body = root.AddComponent<rw::Rigidbody>();
    body->setMass(0.2f);
    root.AddComponent<rw::SphereCollider>()->setRadius(0.1f);
    root.AddComponent<Item>()->fallSpeed = 2;
    root.AddComponent<rw::Animator>()->setController(press);
    // A child with its own parts: a glow, a trigger around the item and its sound.
    rw::SceneObject* glow =
        root.world().CreateObject("GlowAroundTheFallingItem", &root.transform());
    glow->AddComponent<rw::Renderer>(rw::MeshKind::Sphere, glowMaterial);
    auto* near = glow->AddComponent<rw::SphereCollider>();
    near->setRadius(0.2f);
    near->setIsTrigger(true);
    glow->AddComponent<rw::SoundSource>()->setClip(clip);
  });
  world.RegisterScene("Bench", BuildScene);
  world.LoadSceneNow("Bench");
  const int64_t frame = rw::SecondsToTicks(1.0 / 72.0);
  for (int i = 0; i < 200; ++i)
    world.RunFrame(frame);  // warm up: pools, lists, pair caches
  const uint64_t before = bench_support::Allocations();
  const uint64_t bulletBefore = gBulletAllocations.load();
  int64_t frames = 0;
  for (auto _ : state) {
    world.RunFrame(frame);
    ++frames;
  }
  const double n = static_cast<double>(frames);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(bench_support::Allocations() - before) / n);
  state.counters["bullet_allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(gBulletAllocations.load() - bulletBefore) / n);
  state.counters["spawned_per_frame"] = kPerFrame;
}
BENCHMARK(BM_SpawnAndDestroy100BodiesPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
