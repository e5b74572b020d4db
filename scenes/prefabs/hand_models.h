#pragma once
// The glove models and the fingertip pointer template of the player rig (player_rig.h).

#include "platform/core/world.h"
#include "platform/vr/controls.h"

namespace scenes {

// Builds a glove model onto `root`: the bone hierarchy below "slim_l" (left) or "slim_r"
// (right), simple renderers for palm and index finger, AddPointerColldier and HandPose.
void BuildGlove(rw::SceneObject& root, rw::vr::Hand hand);

// Builds the fingertip pointer template onto `root`: tag "Finger", a small trigger capsule along
// the finger bone's X axis, WhichHand, ActivatePoint, and a small visible tip.
void BuildPointer(rw::SceneObject& root);

}  // namespace scenes
