#pragma once
// The scripted playthrough (`rewind --headless --autoplay`): plays the game from its first scene
// as a player would, only through the player input path (rw::vr::ScriptedPlayer), one script per
// scene, and fails if a step does not happen.
//
// Contract:
//  1. The runner loads the first scene and then, for whichever scene is active, runs that scene's
//     script. A script plays its scene and returns true once it has done what the scene asks (it
//     has usually started a scene change by then); false is a failed step and ends the run.
//  2. After a script returns, the runner runs frames until the scene changes (through "Loading",
//     whose own progress it waits out), then runs the next scene's script. A scene may be visited
//     more than once; its script reads the world to know which visit it is.
//  3. The run succeeds when a script calls `Run::Finish` (the end of the story), or when the game
//     heads for a scene that is not built yet (the story goes on beyond what exists). It fails on
//     a failed step, on a scene without a script, or when a scene change does not come.
//  4. Every step and every scene change is printed as a log line starting "Autoplay:".

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/world.h"
#include "platform/vr/scripted_player.h"

namespace autoplay {

class Run {
 public:
  explicit Run(rw::World& world);
  ~Run();

  rw::World& world() { return world_; }
  // The scripted player on the active scene's rig (the object "PlayerRig"); null in scenes
  // without one (the logo, the comics).
  rw::vr::ScriptedPlayer* player();

  // Prints "Autoplay: <scene>: <what>".
  void Step(std::string_view what);
  // Records a failed step and returns false, for `return run.Fail("...")`.
  bool Fail(std::string_view why);
  bool failed() const { return failed_; }
  // The end of the story: the run succeeds once this script returns.
  void Finish(std::string_view what);
  bool finished() const { return finished_; }

  // Runs frames (with the player when there is one).
  void Frames(int n);
  void Advance(double seconds);
  // Runs frames until `done` holds, at most `seconds` of unscaled time; false (and a failure
  // naming `what`) if it never does.
  bool WaitFor(const std::function<bool()>& done, double seconds, std::string_view what);
  // An object of the scene by name (active objects only), or a failure naming it.
  rw::SceneObject* Need(std::string_view objectName);

  // For the runner: a new scene is active, so the rig is found again.
  void SceneChanged();

 private:
  rw::World& world_;
  std::unique_ptr<rw::vr::ScriptedPlayer> player_;
  rw::Ref<rw::SceneObject> rig_;
  bool failed_ = false;
  bool finished_ = false;
};

using SceneScript = std::function<bool(Run&)>;

// The scripts by scene name.
class ScriptBook {
 public:
  void Add(std::string scene, SceneScript script);
  const SceneScript* Find(std::string_view scene) const;

 private:
  std::map<std::string, SceneScript, std::less<>> scripts_;
};

// Plays from `firstScene` to the end (see the contract above). Returns the process exit code:
// 0 when the run succeeded, 1 when a step failed.
int PlayThrough(rw::World& world, const ScriptBook& book, std::string_view firstScene);

}  // namespace autoplay
