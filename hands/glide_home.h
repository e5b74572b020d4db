#pragma once
// The glide home that the float-back behaviours share: an object let go of drifts to its point,
// damped and carried against gravity, faster the nearer it gets, and rests there exactly.

#include "platform/core/world.h"

namespace rw {
class Rigidbody;
}

// Sets the body's kinematic flag only when it changes: a switch rebuilds the body in the physics
// scene.
void SetKinematicIfChanged(rw::Rigidbody& body, bool on);

// True when `self` stands bit for bit at `target`'s position and rotation. Resting objects are
// rewritten only when this fails, as every write teleports the body in the physics scene.
bool AtPoseExactly(const rw::Transform& self, const rw::Transform& target);

// One fixed step of the glide at progress `dropTimer` (up to 1): with a = 35 ^ dropTimer, the
// velocity is damped towards zero by clamp01(step * 4), gravity is cancelled (as an acceleration,
// whatever the body's mass) for a body that uses it, the position moves towards the target by
// clamp01(a * step * 3) and the rotation by a * step * 2.
void GlideStep(rw::Rigidbody& body, rw::Transform& self, const rw::Transform& target,
               float dropTimer, float step);
