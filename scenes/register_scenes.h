#pragma once
// Every scene and prefab of the game, registered with a world by name.

#include "platform/core/world.h"

namespace scenes {

void RegisterScenes(rw::World& world);
// The scene the application opens with.
const char* FirstScene();

}  // namespace scenes
