/*
 * Runs a release timer each physics step that decides whether the body is left to the hand, glided
 * towards snapTo or pinned there.
 */
#include "hands/oculus_lock_object.h"

#include "hands/glide_home.h"
#include "platform/core/validation.h"
#include "platform/interaction/grabbable.h"
#include "platform/physics/rigidbody.h"

void OculusLockObject::OnCreate() {
  if (!body) body = GetComponent<rw::Rigidbody>();
  if (!interactable) interactable = GetComponent<rw::Grabbable>();
}

void OculusLockObject::OnFixedUpdate() {
  if (!body) return;
  if (interactable && interactable->isGrabbed()) {
    SetKinematicIfChanged(*body, false);
    dropTimer = -1;
    return;
  }
  const float step = time().deltaTime;
  // With snapTime 2 the timer gains 1 per second, so it needs 2 s from -1 and 1 s from 0 to reach
  // 1. Holding rewrites -1 every step, so the count starts from the last held step.
  dropTimer += step / (snapTime * 0.5f);
  SetKinematicIfChanged(*body, dropTimer > 1);
  const rw::Transform* target = snapTo.get();
  if (!target) return;
  rw::Transform& t = transform();
  if (dropTimer > 1) {
    // Resting: written only when the point (or the object) moved.
    if (!AtPoseExactly(t, *target))
      t.SetPositionAndRotation(target->position(), target->rotation());
    return;
  }
  GlideStep(*body, t, *target, dropTimer, step);
}

void OculusLockObject::Validate(rw::Validator& v) const {
  v.Required(snapTo, "snapTo");
  v.Required(body, "body");
  v.Required(interactable, "interactable");
}
