#pragma once
// The sandbox: a room of our own to try the hands and the moves in (press, grab, throw, put
// down, teleport), and a second room behind its doorway reached through the loading scene.

#include "platform/core/world.h"

namespace scenes {

inline constexpr const char* kSandboxScene = "Sandbox";
inline constexpr const char* kSandboxAnnexScene = "SandboxAnnex";
// The sandbox floor's paint (render tests look for it).
inline constexpr rw::Color kSandboxFloorColor{0.35f, 0.55f, 0.35f};

// The visit a player makes here is scripted in scenes/sandbox/sandbox_play.h.
// With `holdPhone`, the phone floats before the eyes, switched on at its home screen.
void RegisterSandboxScenes(rw::World& world, bool holdPhone = false);

}  // namespace scenes
