// Frames per second of the desktop backend at 1280x720, and the CPU time of the simulation part
// of each frame (World::RunFrame) beside the drawing's. Run it under Xvfb with Mesa's software
// renderer (`xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/desktop_fps`) or with
// SDL_VIDEODRIVER=offscreen; `LP_NUM_THREADS=0` keeps the software renderer on one thread, which
// measures its own work with far less noise on a busy machine.
// First a bare clear and swap of the window (the floor of any frame), then an empty scene (the
// view's own clear with depth, the overlay's hint and the swap), the game's "Sandbox" and its
// arcade, each also as a share of the bare rate (`of_clear_and_swap`) and of the empty scene's.
// Without the game's scenes registered a stand-in room of the same kind (floor, furniture,
// lights, labels, a particle effect, the camera rig) takes the Sandbox's place.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/support/alloc_counter.h"
#include "platform/backends/desktop.h"
#include "platform/core/log.h"
#include "platform/interaction/screen_fader.h"
#include "platform/media/material.h"
#include "platform/media/media_system.h"
#include "platform/media/particles.h"
#include "platform/media/text.h"
#include "platform/media/visuals.h"
#include "platform/vr/camera_rig.h"
#include "scenes/register_scenes.h"

namespace {

std::shared_ptr<rw::Material> Colour(float r, float g, float b, float a = 1) {
  auto m = std::make_shared<rw::Material>();
  m->color = {r, g, b, a};
  return m;
}

void BuildStandInRoom(rw::World& w) {
  w.BeginBuild();
  w.CreateObject("Floor")->AddComponent<rw::Renderer>(rw::MeshKind::Plane,
                                                      Colour(0.45f, 0.42f, 0.38f));
  const rw::MeshKind kinds[] = {rw::MeshKind::Box, rw::MeshKind::Sphere, rw::MeshKind::Cylinder,
                                rw::MeshKind::Capsule};
  for (int i = 0; i < 40; ++i) {
    rw::SceneObject* o = w.CreateObject("Prop");
    o->transform().setPosition({-3.0f + 0.6f * static_cast<float>(i % 10),
                                0.3f + 0.5f * static_cast<float>(i / 10 % 2),
                                1.5f + 0.8f * static_cast<float>(i / 20)});
    o->transform().setLocalScale({0.3f, 0.3f, 0.3f});
    o->AddComponent<rw::Renderer>(
        kinds[i % 4], Colour(0.2f + 0.02f * static_cast<float>(i), 0.5f,
                             0.8f - 0.015f * static_cast<float>(i), i % 7 == 0 ? 0.5f : 1.0f));
  }
  for (int i = 0; i < 3; ++i) {
    rw::SceneObject* l = w.CreateObject("Lamp");
    l->transform().setPosition({-2.0f + 2.0f * static_cast<float>(i), 2.5f, 2});
    auto* light = l->AddComponent<rw::Light>();
    light->range = 6;
  }
  for (int i = 0; i < 6; ++i) {
    rw::SceneObject* t = w.CreateObject("Sign");
    t->transform().setPosition({-1.5f + 0.6f * static_cast<float>(i), 1.6f, 2.2f});
    t->AddComponent<rw::TextLabel>("Press the button")->fontSize = 0.05f;
  }
  rw::SceneObject* sparks = w.CreateObject("Sparks");
  sparks->transform().setPosition({0, 1, 2});
  sparks->AddComponent<rw::ParticleSystem>()->emissionRate = 60;
  rw::SceneObject* rig = w.CreateObject("Rig");
  rw::vr::CameraRig::Build(*rig);
  w.EndBuild();
  // Found by path: inside a scene load the rig's own hooks (which fill its fields) wait for the
  // end of the load.
  rig->transform()
      .Find("TrackingSpace/CenterEyeAnchor")
      ->sceneObject()
      .AddComponent<rw::ScreenFader>()
      ->fadeOnStart = false;
}

rw::DesktopOptions BenchOptions() {
  rw::DesktopOptions options;
  options.vsync = false;
  options.resizable = false;
  options.readInput = false;
  options.sound = rw::DesktopOptions::Sound::Off;
  options.fixedFrameSeconds = 1.0 / 72.0;
  return options;
}

void UseOffscreenWithoutDisplay() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
}

// Frames per second of a bare clear and swap of the window and of the empty scene, once
// measured: every scene's rate is also given as a share of each (`of_clear_and_swap`,
// `of_empty_scene`).
double bareFramesPerSecond = 0;
double emptyFramesPerSecond = 0;

// The window cleared and presented, nothing else: the floor under any frame.
void BM_ClearAndSwap(benchmark::State& state) {
  UseOffscreenWithoutDisplay();
  rw::log::SetEcho(false);
  rw::World world;
  rw::DesktopBackend backend(world, BenchOptions());
  std::string error;
  if (!backend.Open(error)) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  for (int i = 0; i < 60; ++i) backend.ClearAndSwap();
  int64_t frames = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    backend.ClearAndSwap();
    ++frames;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  bareFramesPerSecond = static_cast<double>(frames) / seconds;
  state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.SetLabel(backend.rendererName() + " " + std::to_string(backend.viewWidth()) + "x" +
                 std::to_string(backend.viewHeight()));
}

// The scene drawn: a game scene by name, the stand-in room, or "Empty" (nothing but the
// camera: the view's own clear, the overlay and the swap).
void BM_DesktopFrame(benchmark::State& state, const char* sceneName) {
  UseOffscreenWithoutDisplay();
  rw::log::SetEcho(false);
  rw::World world;
  scenes::RegisterScenes(world);
  const bool sandbox = world.HasScene(sceneName);
  if (std::string(sceneName) == "Empty") {
    world.RegisterScene("Empty", [](rw::World&) {});
    world.LoadSceneNow("Empty");
  } else if (sandbox) {
    world.LoadSceneNow(sceneName);
  } else {
    world.RegisterScene("DesktopBench", BuildStandInRoom);
    world.LoadSceneNow("DesktopBench");
  }
  rw::DesktopBackend backend(world, BenchOptions());
  std::string error;
  if (!backend.Open(error)) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  // Warm (uploads, caches, pools, programs) and past the scenes' opening fade from black, so
  // what is measured is play.
  for (int i = 0; i < 216; ++i)
    backend.Frame(1.0 / 72.0);

  const uint64_t allocsBefore = bench_support::Allocations();
  double simulation = 0, drawing = 0;
  int64_t frames = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    backend.Frame(1.0 / 72.0);
    simulation += backend.lastSimulationSeconds();
    drawing += backend.lastRenderSeconds();
    ++frames;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Read before the counters below are written: the benchmark library's own map of counters
  // allocates, and that is not the frame's.
  const uint64_t allocsInFrames = bench_support::Allocations() - allocsBefore;
  const double n = static_cast<double>(frames);
  state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
  const double rate = n / seconds;
  if (bareFramesPerSecond > 0)
    state.counters["of_clear_and_swap"] = benchmark::Counter(rate / bareFramesPerSecond);
  if (std::string(sceneName) == "Empty")
    emptyFramesPerSecond = rate;
  else if (emptyFramesPerSecond > 0)
    state.counters["of_empty_scene"] = benchmark::Counter(rate / emptyFramesPerSecond);
  state.counters["simulation_us"] = benchmark::Counter(simulation / n * 1e6);
  state.counters["draw_us"] = benchmark::Counter(drawing / n * 1e6);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocsInFrames) / n);
  state.counters["renderers"] =
      static_cast<double>(world.system<rw::MediaSystem>().renderers().size());
  state.SetLabel(backend.rendererName() + " " + std::to_string(backend.viewWidth()) + "x" +
                 std::to_string(backend.viewHeight()));
}
BENCHMARK(BM_ClearAndSwap)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK_CAPTURE(BM_DesktopFrame, Empty, "Empty")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_DesktopFrame, Sandbox, "Sandbox")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);
BENCHMARK_CAPTURE(BM_DesktopFrame, ArcadeMainGame, "ArcadeMainGame")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
