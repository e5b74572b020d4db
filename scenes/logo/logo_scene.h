#pragma once
// "Logo", the application's first scene: the maker's logo fades in over its jingle and out
// again, and 8 s after the start the scene change to the title screen begins. It places the run's
// one GamePauser and the first copies of the two stores, which live for the whole run.

#include "core/scene_names.h"
#include "platform/core/world.h"
#include "scenes/autoplay/autoplay.h"

namespace scenes {

inline constexpr const char* kLogoScene = scene_names::kLogo;
void RegisterLogoScene(rw::World& world);

// The scripted playthrough's part: watches the logo come and go.
bool PlayLogo(autoplay::Run& run);

}  // namespace scenes
