#include "scenes/register_scenes.h"

#include "scenes/loading/loading_scene.h"
#include "core/scene_names.h"
#include "scenes/office/office_play.h"
#include "scenes/office/office_scene.h"
#include "scenes/prefabs/player_rig.h"
#include "scenes/sample/sample_scene.h"
#include "scenes/sandbox/sandbox_scene.h"

namespace scenes {

void RegisterScenes(rw::World& world, const SceneOptions& options) {
  RegisterPlayerRigPrefabs(world);
  RegisterSampleScene(world);
  RegisterLoadingScene(world);
  RegisterSandboxScenes(world, options.scriptedVisits, options.holdPhone);
  RegisterOfficeScene(world);
}

void RegisterAutoplayScripts(autoplay::ScriptBook& book) {
  // One line per scene: book.Add(kSomeScene, PlaySomeScene);
  book.Add(scene_names::kOfficeStart, office::PlayOfficeStart);
}

// The sandbox until the game's own opening scenes exist.
const char* FirstScene() {
  return kSandboxScene;
}

}  // namespace scenes
