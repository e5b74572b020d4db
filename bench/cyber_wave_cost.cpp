// Cost of one warm frame at the peak of the cyber world's Furbo game: past 100 kills, so a furbo
// comes every 0.075 s and some 76 walk at the player, while both guns fire six times a second at
// the nearest ones (bullets, bursts of four parts each, laughs, Orvex's laughs, bodies returning
// to their pools). The kill count is held below the win so the peak lasts. Reports the time per
// frame (logic and physics) and the heap allocations per frame once warm (which should be 0).

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/support/alloc_counter.h"
#include "bench/support/fresh_data_folder.h"
#include "bench/support/measure_frames.h"
#include "arcade/story/cyber_games_manager.h"
#include "arcade/story/gun_pick_up.h"
#include "arcade/story/mini_furbo_controller.h"
#include "core/scene_names.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/world.h"
#include "platform/media/timeline.h"
#include "platform/vr/scripted_player.h"
#include "scenes/register_scenes.h"

namespace {

constexpr rw::Vector3 kRightHand{0.25f, 1.25f, -0.3f};
constexpr rw::Vector3 kLeftHand{-0.25f, 1.25f, -0.3f};

// The nearest furbo that can still be hit, and the one after it (no allocation).
void TwoNearest(const CyberGamesManager& games, rw::Vector3 from, rw::Vector3& a, rw::Vector3& b) {
  float da = 1e9f, db = 1e9f;
  a = b = from + rw::Vector3{0, -1, -5};
  for (const auto& ref : games.allMiniFurbos) {
    const rw::SceneObject* o = ref.get();
    if (!o) continue;
    const auto* f = o->GetComponent<MiniFurboController>();
    if (!f || !f->canHit) continue;
    const rw::Vector3 at = o->transform().position() + rw::Vector3{0, 0.2f, 0};
    const float d = rw::Vector3::Distance(from, at);
    if (d < da) {
      db = da, b = a;
      da = d, a = at;
    } else if (d < db) {
      db = d, b = at;
    }
  }
}

void BM_FurboWavePeakFrame(benchmark::State& state) {
  rw::log::SetEcho(false);
  if (!bench_support::UseFreshDataFolder(state, "cyber")) return;
  rw::World world;
  scenes::RegisterScenes(world);
  world.LoadSceneNow(scene_names::kCyberWorld);
  rw::vr::ScriptedPlayer player(world, *world.Find("PlayerRig"));
  player.SetHeadPose({0, 1.6f, 0}, rw::Quaternion::Euler(0, 180, 0));
  player.Frames(1);
  // The story stands still at the Furbo game: guns in hand, the wave at its last step.
  world.Find("StartPlayable")->GetComponent<rw::TimelinePlayer>()->Stop();
  world.Find("GunHandOut")->GetComponent<GunPickUp>()->MakeGunHandsYea();
  CyberGamesManager& games = *world.FindFirstOfKind<CyberGamesManager>();
  while (games.deadFurboCount < 100) games.FurboKillCheck();
  games.MakeFurbos();
  int64_t frame = 0;
  auto play = [&] {
    rw::Vector3 a, b;
    TwoNearest(games, kRightHand, a, b);
    player.MoveHand(rw::vr::Hand::Right, kRightHand, rw::Quaternion::LookRotation(a - kRightHand));
    player.MoveHand(rw::vr::Hand::Left, kLeftHand, rw::Quaternion::LookRotation(b - kLeftHand));
    const bool pull = frame % 12 < 6;
    player.SetIndexTrigger(rw::vr::Hand::Right, pull ? 1.0f : 0.0f);
    player.SetIndexTrigger(rw::vr::Hand::Left, pull ? 1.0f : 0.0f);
    player.Frames(1);
    // Held below the win, so the peak goes on.
    if (games.deadFurboCount > 180) games.deadFurboCount = 101;
    ++frame;
  };
  // Five minutes of the peak: every pool at its high-water mark (the most bodies, pairs and
  // particles alive at once are reached only now and then).
  for (int i = 0; i < 72 * 300; ++i) play();
  const int killsBefore = games.deadFurboCount;
  bench_support::MeasureFrames(state, play);
  state.counters["furbos_alive"] = static_cast<double>(games.allMiniFurbos.size());
  state.counters["objects"] = static_cast<double>(world.objects().size());
  state.counters["killing"] = games.deadFurboCount != killsBefore;
}
BENCHMARK(BM_FurboWavePeakFrame)->Unit(benchmark::kMicrosecond)->MinTime(5);

}  // namespace

BENCHMARK_MAIN();
