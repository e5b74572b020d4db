// Cost of one frame of a game scene, headless, once it has warmed up: the whole loop with
// physics, presentation state and VR input, and heap allocations per frame (which should be 0).

#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/support/alloc_counter.h"
#include "core/scene_names.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/world.h"
#include "platform/vr/headless_input.h"
#include "scenes/register_scenes.h"
#include "scenes/sandbox/sandbox_scene.h"

namespace {

void BM_SandboxFrame(benchmark::State& state) {
  rw::log::SetEcho(false);
  rw::paths::SetDataFolder("/tmp/rewind-bench");
  rw::World world;
  scenes::RegisterScenes(world);
  world.LoadSceneNow(scenes::kSandboxScene);
  // A player standing at the table with both hands up, as the headless input gives them.
  auto& input = world.system<rw::vr::HeadlessInput>();
  input.SetHeadPose({0, 1.6f, 0}, rw::Quaternion::identity());
  input.SetHandPose(rw::vr::Hand::Left, {-0.25f, 1.0f, 0.3f}, rw::Quaternion::identity());
  input.SetHandPose(rw::vr::Hand::Right, {0.25f, 1.0f, 0.3f}, rw::Quaternion::identity());
  const int64_t frame = rw::SecondsToTicks(1.0 / 72.0);
  for (int i = 0; i < 400; ++i)
    world.RunFrame(frame);  // fade in, settle, warm the pools
  const uint64_t before = bench_support::Allocations();
  int64_t frames = 0;
  for (auto _ : state) {
    world.RunFrame(frame);
    ++frames;
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(
      static_cast<double>(bench_support::Allocations() - before) / static_cast<double>(frames));
  state.counters["objects"] = static_cast<double>(world.objects().size());
}
BENCHMARK(BM_SandboxFrame)->Unit(benchmark::kMicrosecond);

// The same with the player looking around and leaning: the head moves every frame, and with it
// the body capsule inside the rig's kinematic body.
void BM_SandboxFrameHeadMoving(benchmark::State& state) {
  rw::log::SetEcho(false);
  rw::paths::SetDataFolder("/tmp/rewind-bench");
  rw::World world;
  scenes::RegisterScenes(world);
  world.LoadSceneNow(scenes::kSandboxScene);
  auto& input = world.system<rw::vr::HeadlessInput>();
  input.SetHandPose(rw::vr::Hand::Left, {-0.25f, 1.0f, 0.3f}, rw::Quaternion::identity());
  input.SetHandPose(rw::vr::Hand::Right, {0.25f, 1.0f, 0.3f}, rw::Quaternion::identity());
  const int64_t frame = rw::SecondsToTicks(1.0 / 72.0);
  int64_t frames = 0;
  auto moveHead = [&input, &frames] {
    const float t = static_cast<float>(frames) / 72.0f;
    input.SetHeadPose({0.2f * std::sin(t), 1.6f + 0.05f * std::sin(3 * t), 0.1f * std::cos(t)},
                      rw::Quaternion::Euler({0, 30 * std::sin(0.5f * t), 0}));
    ++frames;
  };
  for (int i = 0; i < 400; ++i) {
    moveHead();
    world.RunFrame(frame);
  }
  const uint64_t before = bench_support::Allocations();
  const int64_t warm = frames;
  for (auto _ : state) {
    moveHead();
    world.RunFrame(frame);
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(bench_support::Allocations() - before) /
                         static_cast<double>(frames - warm));
}
BENCHMARK(BM_SandboxFrameHeadMoving)->Unit(benchmark::kMicrosecond);

// The office with the player at the desk: the computer, the phone ringing its first call, the
// clock, the keypads and the head volume against the room's walls.
void BM_OfficeFrame(benchmark::State& state) {
  rw::log::SetEcho(false);
  rw::paths::SetDataFolder("/tmp/rewind-bench");
  rw::World world;
  scenes::RegisterScenes(world);
  world.LoadSceneNow(scene_names::kOfficeStart);
  auto& input = world.system<rw::vr::HeadlessInput>();
  input.SetHeadPose({0, 1.6f, 0}, rw::Quaternion::identity());
  input.SetHandPose(rw::vr::Hand::Left, {-0.25f, 1.0f, 0.3f}, rw::Quaternion::identity());
  input.SetHandPose(rw::vr::Hand::Right, {0.25f, 1.0f, 0.3f}, rw::Quaternion::identity());
  const int64_t frame = rw::SecondsToTicks(1.0 / 72.0);
  for (int i = 0; i < 600; ++i)
    world.RunFrame(frame);  // fade in, the call starts ringing, pools warm
  const uint64_t before = bench_support::Allocations();
  int64_t frames = 0;
  for (auto _ : state) {
    world.RunFrame(frame);
    ++frames;
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(
      static_cast<double>(bench_support::Allocations() - before) / static_cast<double>(frames));
  state.counters["objects"] = static_cast<double>(world.objects().size());
}
BENCHMARK(BM_OfficeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
