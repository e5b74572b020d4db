/*
 * Polls the head once per fixed step and refits the capsule from its local height; without both
 * references the step is skipped and the last shape stays.
 */
#include "hands/oculus_body_collider.h"

#include <algorithm>

#include "platform/core/validation.h"
#include "platform/physics/collider.h"

void OculusBodyCollider::OnCreate() {
  capsuleCollider = GetComponent<rw::CapsuleCollider>();
}

void OculusBodyCollider::OnFixedUpdate() {
  const rw::Transform* h = head.get();
  rw::CapsuleCollider* capsule = capsuleCollider.get();
  if (!h || !capsule) return;
  const rw::Vector3 up = rw::Vector3::up();
  const rw::Vector3 headLocal = h->localPosition();
  // The radius is the least height: with the head at 0.4 and a radius of 0.2, d is 0.1 but the
  // height becomes 0.2.
  const float d = rw::Vector3::Dot(headLocal, up) - 0.3f;
  // Unchanged values are not written: each write reshapes or moves the collider in the physics
  // scene.
  const float height = std::max(capsule->radius(), d);
  if (capsule->height() != height) capsule->setHeight(height);
  const rw::Vector3 position = headLocal - up * (0.5f * d);
  if (!transform().localPosition().ExactlyEquals(position)) transform().setLocalPosition(position);
}

void OculusBodyCollider::Validate(rw::Validator& v) const {
  v.Required(head, "head");
  v.Required(capsuleCollider, "capsuleCollider");
}
