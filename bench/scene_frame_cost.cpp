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

// A head that holds still at the player's eye height.
void StillHead(rw::vr::HeadlessInput& input, int64_t) {
  input.SetHeadPose({0, 1.6f, 0}, rw::Quaternion::identity());
}

// A player looking around and leaning: the head moves every frame, and with it the body capsule
// inside the rig's kinematic body.
void MovingHead(rw::vr::HeadlessInput& input, int64_t frame) {
  const float t = static_cast<float>(frame) / 72.0f;
  input.SetHeadPose({0.2f * std::sin(t), 1.6f + 0.05f * std::sin(3 * t), 0.1f * std::cos(t)},
                    rw::Quaternion::Euler({0, 30 * std::sin(0.5f * t), 0}));
}

// Loads `scene`, stands the player in it with both hands up, runs `warmFrames` (fade in, settle,
// warm the pools) and then measures frames, the head posed by `head` before each.
void MeasureScene(benchmark::State& state, const char* scene, int warmFrames,
                  void (*head)(rw::vr::HeadlessInput&, int64_t)) {
  rw::log::SetEcho(false);
  rw::paths::SetDataFolder("/tmp/rewind-bench");
  rw::World world;
  scenes::RegisterScenes(world);
  world.LoadSceneNow(scene);
  auto& input = world.system<rw::vr::HeadlessInput>();
  input.SetHandPose(rw::vr::Hand::Left, {-0.25f, 1.0f, 0.3f}, rw::Quaternion::identity());
  input.SetHandPose(rw::vr::Hand::Right, {0.25f, 1.0f, 0.3f}, rw::Quaternion::identity());
  const int64_t frame = rw::SecondsToTicks(1.0 / 72.0);
  int64_t frames = 0;
  for (; frames < warmFrames; ++frames) {
    head(input, frames);
    world.RunFrame(frame);
  }
  uint64_t allocations = 0;
  int64_t measured = 0;
  for (auto _ : state) {
    const uint64_t at = bench_support::Allocations();
    head(input, frames++);
    world.RunFrame(frame);
    allocations += bench_support::Allocations() - at;
    ++measured;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(measured));
  state.counters["objects"] = static_cast<double>(world.objects().size());
}

void BM_SandboxFrame(benchmark::State& state) {
  MeasureScene(state, scenes::kSandboxScene, 400, StillHead);
}
BENCHMARK(BM_SandboxFrame)->Unit(benchmark::kMicrosecond);

void BM_SandboxFrameHeadMoving(benchmark::State& state) {
  MeasureScene(state, scenes::kSandboxScene, 400, MovingHead);
}
BENCHMARK(BM_SandboxFrameHeadMoving)->Unit(benchmark::kMicrosecond);

// The office with the player at the desk: the computer, the phone ringing its first call, the
// clock, the keypads and the head volume against the room's walls.
void BM_OfficeFrame(benchmark::State& state) {
  MeasureScene(state, scene_names::kOfficeStart, 600, StillHead);
}
BENCHMARK(BM_OfficeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
