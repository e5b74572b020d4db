#pragma once
// The "Loading" scene every scene change passes through: a dark room with the logo, whose
// driver brings in the progress store's next scene while the logo dims.

#include "core/scene_names.h"
#include "platform/core/world.h"

namespace scenes {

inline constexpr const char* kLoadingScene = scene_names::kLoading;
void RegisterLoadingScene(rw::World& world);

}  // namespace scenes
