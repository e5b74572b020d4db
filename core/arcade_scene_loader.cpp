/*
 * Sets the resume scene and both flags before the single save; without a store it does nothing.
 */
#include "core/arcade_scene_loader.h"

#include "core/hint_system.h"
#include "core/scene_names.h"

void ArcadeSceneLoader::OnStart() {
  HintSystem* store = HintSystem::hintSystem;
  if (!store) return;
  store->sceneAtQuit = scene_names::kArcadeMainGame;
  store->taskComplete[0] = true;
  store->taskComplete[1] = true;
  store->Save();
}
