#include "hands/oculus_lock_object.h"

#include <cmath>

#include "platform/interaction/grabbable.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

void OculusLockObject::OnCreate() {
  if (!body) body = GetComponent<rw::Rigidbody>();
  if (!interactable) interactable = GetComponent<rw::Grabbable>();
}

void OculusLockObject::SetKinematic(bool on) {
  // Only a change is written: switching rebuilds the body in the physics scene.
  if (body->isKinematic() != on) body->setIsKinematic(on);
}

void OculusLockObject::OnFixedUpdate() {
  if (!body) return;
  if (interactable && interactable->isGrabbed()) {
    SetKinematic(false);
    dropTimer = -1;
    return;
  }
  const float step = time().deltaTime;
  dropTimer += step / (snapTime * 0.5f);
  SetKinematic(dropTimer > 1);
  const rw::Transform* target = snapTo.get();
  if (!target) return;
  rw::Transform& t = transform();
  if (dropTimer > 1) {
    // Resting: written only when the point (or the object) moved, as every write teleports the
    // body in the physics scene.
    const rw::Vector3 p = target->position();
    const rw::Quaternion q = target->rotation();
    const rw::Quaternion now = t.rotation();
    if (!t.position().ExactlyEquals(p) || now.x != q.x || now.y != q.y || now.z != q.z ||
        now.w != q.w)
      t.SetPositionAndRotation(p, q);
    return;
  }
  const float a = std::pow(35.0f, dropTimer);
  body->setVelocity(
      rw::Vector3::Lerp(body->velocity(), rw::Vector3::zero(), rw::math::Clamp01(step * 4)));
  if (body->useGravity()) body->AddForce(-world().system<rw::PhysicsWorld>().gravity());
  t.SetPositionAndRotation(
      rw::Vector3::Lerp(t.position(), target->position(), rw::math::Clamp01(a * step * 3)),
      rw::Quaternion::Slerp(t.rotation(), target->rotation(), a * step * 2));
}
