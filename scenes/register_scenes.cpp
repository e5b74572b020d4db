#include "scenes/register_scenes.h"

#include <memory>

#include "scenes/comic/comic_scene.h"
#include "scenes/loading/loading_scene.h"
#include "scenes/logo/logo_scene.h"
#include "scenes/office/office_play.h"
#include "scenes/office/office_scene.h"
#include "scenes/prefabs/player_rig.h"
#include "scenes/sample/sample_scene.h"
#include "scenes/sandbox/sandbox_play.h"
#include "scenes/sandbox/sandbox_scene.h"
#include "scenes/title/title_scene.h"

namespace scenes {

void RegisterScenes(rw::World& world, const SceneOptions& options) {
  RegisterPlayerRigPrefabs(world);
  RegisterSampleScene(world);
  RegisterLoadingScene(world);
  RegisterSandboxScenes(world, options.holdPhone);
  RegisterOfficeScene(world);
  RegisterLogoScene(world);
  RegisterTitleScene(world);
  RegisterComicScenes(world);
}

void RegisterAutoplayScripts(autoplay::ScriptBook& book) {
  // One line per scene: book.Add(kSomeScene, PlaySomeScene);
  book.Add(kSandboxScene, PlaySandbox);
  book.Add(kSandboxAnnexScene, PlaySandboxAnnex);
  book.Add(kLogoScene, PlayLogo);
  // The title comes twice in a whole story: at the start, and after the closing comic, where the
  // story is over.
  auto titleVisits = std::make_shared<int>(0);
  book.Add(kTitleScene, [titleVisits](autoplay::Run& run) {
    if (++*titleVisits > 1) {
      run.Finish("back at the title screen after the closing comic");
      return true;
    }
    return PlayTitle(run);
  });
  book.Add(kOpeningComicScene, PlayComic);
  book.Add(kClosingComicScene, PlayComic);
  book.Add(scene_names::kOfficeStart, office::PlayOfficeStart);
}

// The maker's logo, then the title screen.
const char* FirstScene() {
  return kLogoScene;
}

}  // namespace scenes
