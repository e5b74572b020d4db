#pragma once
// The scene the render tests look at, and what its picture must show. Another scene (the game's
// own sandbox) plugs in as another function of the same shape: build or load it, then name the
// floor's colour and one object the head camera sees.

#include "platform/core/world.h"

namespace desktop_testing {

struct RenderScene {
  rw::Color floorColor;
  rw::Color objectColor;
  rw::Vector3 objectPosition;  // world centre of the known object
};

// A green floor plane, a red box 2.5 m ahead and 1 m up (below the eyes of a standing player), a
// directional light and a camera rig standing on the floor, with a screen fader on the camera
// that does not fade in on start.
RenderScene BuildBoxOnFloor(rw::World& world);

}  // namespace desktop_testing
