/*
 * Moves a released body towards its target one fixed step at a time, and offers the checks that
 * spare needless writes to the physics scene.
 */
#include "hands/glide_home.h"

#include <cmath>

#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

void SetKinematicIfChanged(rw::Rigidbody& body, bool on) {
  if (body.isKinematic() != on) body.setIsKinematic(on);
}

// The rotation is compared by component, so a quaternion and its negation, though the same
// orientation, count as different.
bool AtPoseExactly(const rw::Transform& self, const rw::Transform& target) {
  const rw::Quaternion q = target.rotation();
  const rw::Quaternion now = self.rotation();
  return self.position().ExactlyEquals(target.position()) && now.x == q.x && now.y == q.y &&
         now.z == q.z && now.w == q.w;
}

void GlideStep(rw::Rigidbody& body, rw::Transform& self, const rw::Transform& target,
               float dropTimer, float step) {
  // The pull grows from 1/35 at -1 through 1 at 0 to 35 at 1. With a step of 0.02 the position
  // covers 6% of the remaining distance at 0, and the clamp makes it all of it at 1.
  const float a = std::pow(35.0f, dropTimer);
  body.setVelocity(
      rw::Vector3::Lerp(body.velocity(), rw::Vector3::zero(), rw::math::Clamp01(step * 4)));
  // Gravity cancelled as an acceleration, so the balance holds for a body of any mass.
  if (body.useGravity())
    body.AddForce(-self.world().system<rw::PhysicsWorld>().gravity(), rw::ForceMode::Acceleration);
  self.SetPositionAndRotation(
      rw::Vector3::Lerp(self.position(), target.position(), rw::math::Clamp01(a * step * 3)),
      rw::Quaternion::Slerp(self.rotation(), target.rotation(), a * step * 2));
}
