#pragma once
// A small scene of the engine's own: a turntable and a metronome that logs each second. It shows
// that the loop, routines and delayed calls run when no game scene is chosen.

#include "platform/core/world.h"

namespace scenes {

inline constexpr const char* kSampleScene = "Sample";
void RegisterSampleScene(rw::World& world);

}  // namespace scenes
