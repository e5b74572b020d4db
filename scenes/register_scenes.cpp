#include "scenes/register_scenes.h"

#include "scenes/sample/sample_scene.h"

namespace scenes {

void RegisterScenes(rw::World& world) { RegisterSampleScene(world); }

const char* FirstScene() { return kSampleScene; }

}  // namespace scenes
