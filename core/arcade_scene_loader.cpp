#include "core/arcade_scene_loader.h"

#include "core/hint_system.h"

void ArcadeSceneLoader::OnStart() {
  HintSystem* store = HintSystem::hintSystem;
  if (!store) return;
  store->sceneAtQuit = "ArcadeMainGame";
  store->taskComplete[0] = true;
  store->taskComplete[1] = true;
  store->Save();
}
