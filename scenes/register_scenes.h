#pragma once
// Every scene and prefab of the game, registered with a world by name.

#include "platform/core/world.h"
#include "scenes/autoplay/autoplay.h"

namespace scenes {

struct SceneOptions {
  // The scene starts with the phone switched on at its home screen, held before the eyes (to
  // look at it on the desktop).
  bool holdPhone = false;
};

void RegisterScenes(rw::World& world, const SceneOptions& options = {});
// Each scene's part of the scripted playthrough (scenes/autoplay/autoplay.h).
void RegisterAutoplayScripts(autoplay::ScriptBook& book);
// The scene the application opens with.
const char* FirstScene();

}  // namespace scenes
