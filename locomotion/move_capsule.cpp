#include "locomotion/move_capsule.h"

#include "platform/core/validation.h"
#include "platform/physics/collider.h"

void MoveCapsule::OnFixedUpdate() {
  rw::CapsuleCollider* capsule = character.get();
  const rw::Transform* eye = centerEyeAnchor.get();
  if (!capsule || !eye) return;
  // Measured in the capsule's own frame: the tracking space may be turned against the body (the
  // body follows the head's yaw), so the eye's local position in it would point elsewhere.
  const rw::Vector3 local = capsule->transform().InverseTransformPoint(eye->position());
  const rw::Vector3 centre{local.x, 0, local.z};
  // Unchanged centres are not written: each write reshapes the collider in the physics scene.
  if (!capsule->center().ExactlyEquals(centre)) capsule->setCenter(centre);
}

void MoveCapsule::Validate(rw::Validator& v) const {
  v.Required(character, "character");
  v.Required(centerEyeAnchor, "centerEyeAnchor");
}
