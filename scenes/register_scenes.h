#pragma once
// Every scene and prefab of the game, registered with a world by name.

#include "platform/core/world.h"

namespace scenes {

struct SceneOptions {
  // Scenes that have a scripted visit play it (headless runs).
  bool scriptedVisits = false;
};

void RegisterScenes(rw::World& world, const SceneOptions& options = {});
// The scene the application opens with.
const char* FirstScene();

}  // namespace scenes
