/*
 * Drives the game through its scenes one script at a time: PlayThrough loads the first scene,
 * looks up the script for the active scene's name, runs it on a shared Run, then runs frames until
 * the scene changes and repeats. Run carries the failed and finished flags across scenes, along
 * with a cached player that belongs to one scene only. Time advances in fixed frames through
 * Run::Frames, which Advance and WaitFor both build on.
 */
#include "scenes/autoplay/autoplay.h"

#include "core/hint_system.h"
#include "core/scene_names.h"
#include "platform/core/log.h"

namespace autoplay {

namespace {

constexpr double kFrameSeconds = 1.0 / 72.0;
// How long a scene change may take once a script has done its part: fades, the loading scene's
// hold and the background load together take a few seconds.
constexpr double kSceneChangeSeconds = 60;

}  // namespace

Run::Run(rw::World& world) : world_(world) {}
Run::~Run() = default;

void Run::SceneChanged() {
  player_.reset();
  rig_ = nullptr;
}

// The cached player is handed out only while rig_ still holds; otherwise it is dropped before the
// rig is looked up again. A null result is not remembered, so a rig that appears later in the
// scene is picked up by the next call.
rw::vr::ScriptedPlayer* Run::player() {
  if (player_ && rig_) return player_.get();
  player_.reset();
  rw::SceneObject* rig = world_.Find("PlayerRig");
  if (!rig) return nullptr;
  rig_ = rig;
  player_ = std::make_unique<rw::vr::ScriptedPlayer>(world_, *rig, kFrameSeconds);
  return player_.get();
}

void Run::Step(std::string_view what) {
  rw::Log("Autoplay: ", world_.activeSceneName(), ": ", what);
}

bool Run::Fail(std::string_view why) {
  failed_ = true;
  rw::LogError("Autoplay: ", world_.activeSceneName(), ": FAILED: ", why);
  return false;
}

void Run::Finish(std::string_view what) {
  finished_ = true;
  rw::Log("Autoplay: ", world_.activeSceneName(), ": ", what, " (the end)");
}

void Run::Frames(int n) {
  if (rw::vr::ScriptedPlayer* p = player()) {
    p->Frames(n);
    return;
  }
  for (int i = 0; i < n; ++i)
    world_.RunFrame(rw::SecondsToTicks(kFrameSeconds));
}

// Rounds up to whole frames: 0.02 s at 72 frames a second runs 2, and zero or less runs none.
void Run::Advance(double seconds) {
  const int64_t frame = rw::SecondsToTicks(kFrameSeconds);
  const int64_t want = rw::SecondsToTicks(seconds);
  for (int64_t done = 0; done < want; done += frame)
    Frames(1);
}

// The condition is tested before the time limit and before the first frame, so one that already
// holds costs no frame, and one that comes true on the last frame still counts.
bool Run::WaitFor(const std::function<bool()>& done, double seconds, std::string_view what) {
  const int64_t frame = rw::SecondsToTicks(kFrameSeconds);
  const int64_t want = rw::SecondsToTicks(seconds);
  for (int64_t waited = 0; !done(); waited += frame) {
    if (waited >= want)
      return Fail(rw::log::Format("waited ", seconds, " s for ", what, " in vain"));
    Frames(1);
  }
  return true;
}

rw::SceneObject* Run::Need(std::string_view objectName) {
  rw::SceneObject* o = world_.Find(objectName);
  if (!o) Fail(rw::log::Format("no active object \"", objectName, "\""));
  return o;
}

void ScriptBook::Add(std::string scene, SceneScript script) {
  scripts_[std::move(scene)] = std::move(script);
}

const SceneScript* ScriptBook::Find(std::string_view scene) const {
  auto it = scripts_.find(scene);
  return it == scripts_.end() ? nullptr : &it->second;
}

int PlayThrough(rw::World& world, const ScriptBook& book, std::string_view firstScene) {
  Run run(world);
  world.LoadSceneNow(firstScene);
  run.Frames(1);
  int result = 1;
  for (;;) {
    const std::string scene = world.activeSceneName();
    rw::Log("Autoplay: now in \"", scene, "\"");
    run.SceneChanged();
    const SceneScript* script = book.Find(scene);
    if (!script) {
      run.Fail("this scene has no script");
      break;
    }
    // A script may return true after a step failed inside it, so the flag is checked as well as
    // the result.
    if (!(*script)(run) || run.failed()) {
      if (!run.failed()) run.Fail("the script gave up");
      break;
    }
    if (run.finished()) {
      result = 0;
      break;
    }
    // Wait for the scene change the script started. Passing through "Loading", the target may
    // be a scene that is not built yet: the run ends there, as far as the game goes today.
    std::string notBuilt;
    const bool changed = run.WaitFor(
        [&] {
          if (world.activeSceneName() == scene_names::kLoading) {
            const HintSystem* store = HintSystem::hintSystem.get();
            if (store && !store->nextScene.empty() && !world.HasScene(store->nextScene)) {
              notBuilt = store->nextScene;
              return true;
            }
            return false;
          }
          return world.activeSceneName() != scene;
        },
        kSceneChangeSeconds, "the scene change");
    // Tested before changed, because the wait also returns true in this case, although the world
    // is still in the loading scene.
    if (!notBuilt.empty()) {
      rw::Log("Autoplay: the story goes on in \"", notBuilt,
              "\", which is not built yet: the run ends here");
      result = 0;
      break;
    }
    if (!changed) break;
    if (world.activeSceneName() == scene_names::kLoading)
      run.WaitFor([&] { return world.activeSceneName() != scene_names::kLoading; },
                  kSceneChangeSeconds, "the loading scene to hand over");
    if (run.failed()) break;
  }
  world.NotifyQuit();
  rw::Log(result == 0 ? "Autoplay: passed" : "Autoplay: failed");
  return result;
}

}  // namespace autoplay
