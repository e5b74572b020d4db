#pragma once
// Builds the teleport framework onto a player rig:
//
//   rig
//     "Teleport"                 TeleportController (+ ParabolicTeleportAim,
//                                InstantTeleportTransition unless left out)
//       "DestinationMarker"      shown at a valid destination
//         "Disc"                 a flat cylinder
//         "OrientationIndicator" turned to the landing rotation
//           "Arrow"              a thin box pointing along the landing facing
//       "AimArc"                 TeleportArcVisual and its ribbon Renderer, drawn while aiming
//
// The controller aims with the rig's CameraRig (found under `rig`, itself included) and moves
// `rig` itself unless the caller points `body` at another transform (the body capsule's object)
// after building. Safe inside a scene or prefab build.

#include "platform/core/object.h"
#include "platform/interaction/teleport.h"

namespace rw {

struct TeleportBuildOptions {
  // The platform's parabolic aim handler; leave out when the game adds its own.
  bool parabolicAim = true;
  // The instant transition; leave out when the game adds its own transition.
  bool instantTransition = true;
};

// Returns the controller; a rig that already has a "Teleport" child with a controller gets no
// second one.
TeleportController* BuildTeleportFramework(SceneObject& rig,
                                           const TeleportBuildOptions& options = {});

}  // namespace rw
