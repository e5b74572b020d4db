#include "scenes/register_scenes.h"

#include <memory>

#include "core/scene_names.h"
#include "scenes/arcade/arcade_autoplay.h"
#include "scenes/arcade/arcade_scene.h"
#include "scenes/comic/comic_scene.h"
#include "scenes/cyber/cyber_autoplay.h"
#include "scenes/cyber/cyber_scene.h"
#include "scenes/loading/loading_scene.h"
#include "scenes/logo/logo_scene.h"
#include "scenes/office/office_end_scene.h"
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
  RegisterOfficeEndScene(world);
  RegisterLogoScene(world);
  RegisterTitleScene(world);
  RegisterComicScenes(world);
  RegisterArcadeScenes(world);
  RegisterCyberScene(world);
}

void RegisterAutoplayScripts(autoplay::ScriptBook& book) {
  // One line per scene: book.Add(kSomeScene, PlaySomeScene);
  book.Add(kSandboxScene, PlaySandbox);
  book.Add(kSandboxAnnexScene, PlaySandboxAnnex);
  book.Add(kLogoScene, PlayLogo);
  // The closing comic leads back to the title screen: the story is over there, the room's
  // pictures have changed and the story's tape shows it complete. Any other visit of the title
  // (the phone's main-menu item) plays it again, tape 1 in and Play.
  auto storyOver = std::make_shared<bool>(false);
  book.Add(kTitleScene, [storyOver](autoplay::Run& run) {
    if (*storyOver) {
      if (!PlayTitleAfterTheStory(run)) return false;
      run.Finish("back at the title screen after the closing comic");
      return true;
    }
    return PlayTitle(run);
  });
  book.Add(kOpeningComicScene, PlayComic);
  book.Add(kClosingComicScene, [storyOver](autoplay::Run& run) {
    *storyOver = PlayComic(run);
    return *storyOver;
  });
  book.Add(scene_names::kOfficeStart, office::PlayOfficeStart);
  book.Add(scene_names::kArcadeMainGame, PlayArcadeMainGame);
  book.Add(scene_names::kCyberWorld, PlayCyberWorld);
  book.Add(scene_names::kOfficeEnd, office::PlayOfficeEnd);
}

// The maker's logo, then the title screen.
const char* FirstScene() {
  return kLogoScene;
}

}  // namespace scenes
