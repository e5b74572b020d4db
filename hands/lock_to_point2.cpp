/*
 * Presents a dropped prize and then brings it to its point. A routine freezes the body, lets it
 * hover for three seconds and then clears notActive; the fixed step does the actual movement,
 * first the hover and then the glide. Arrival restores the colliders and the dynamic body and sets
 * notActive again.
 */
#include "hands/lock_to_point2.h"

#include <cmath>
#include <numbers>

#include "platform/core/validation.h"
#include "platform/interaction/grabbable.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

void LockToPoint2::OnCreate() {
  if (!body) body = GetComponent<rw::Rigidbody>();
  if (!interactable) interactable = GetComponent<rw::Grabbable>();
}

void LockToPoint2::OnStart() {
  // Starting at -2 lengthens a glide that no hold came before: at the snapTime of 4 set by the
  // drop, progress gains 0.5 a second, so passing 1 takes 6 seconds, against 4 after a release at
  // -1.
  dropTimer = -2;
  notActive = true;
  amplitude = 0.05f;
  frequency = 0.5f;
}

void LockToPoint2::SetColliders(bool on) {
  if (isAPog) {
    if (rw::Collider* c = GetComponent<rw::MeshCollider>()) c->setEnabled(on);
    if (rw::Collider* c = GetComponent<rw::SphereCollider>()) c->setEnabled(on);
  } else if (rw::Collider* c = GetComponent<rw::BoxCollider>()) {
    c->setEnabled(on);
  }
}

void LockToPoint2::DropTheStuff() {
  // A repeated call restarts the sequence, so two routines never drive the same hover and flags.
  StopRoutine(drop_);
  drop_ = StartRoutine(Drop());
}

rw::Routine LockToPoint2::Drop() {
  co_await rw::Wait(0.35f);
  SetColliders(false);
  if (body) {
    body->setVelocity(rw::Vector3::zero());
    body->setIsKinematic(true);
  }
  // Taken before hoverTime is set, because the hover step rebuilds the position from it each time.
  posOffset = transform().position();
  hoverTime = true;
  co_await rw::Wait(3);
  hoverTime = false;
  snapTime = 4;
  notActive = false;
  if (body) body->setVelocity(rw::Vector3::zero());
}

void LockToPoint2::OnFixedUpdate() {
  const float step = time().deltaTime;
  rw::Transform& t = transform();
  if (hoverTime) {
    t.setRotation(rw::Quaternion::AngleAxis(step * degreesPerSecond, rw::Vector3::up()) *
                  t.rotation());
    tempPos = posOffset;
    // At frequency 0.5 the sine repeats every 4 seconds and moves the prize 0.05 either way.
    // Offsetting from the stored position keeps the bobbing from accumulating.
    tempPos.y += std::sin(time().fixedTime * std::numbers::pi_v<float> * frequency) * amplitude;
    t.setPosition(tempPos);
  }
  if (!body) return;
  // Held, the prize is an ordinary dynamic object, also once it has arrived (notActive): only
  // the fly-back of LockToPoint waits out its glide-free state.
  if (interactable && interactable->isGrabbed()) {
    if (body->isKinematic()) body->setIsKinematic(false);
    dropTimer = -1;
    return;
  }
  if (notActive) return;
  dropTimer += step / (snapTime * 0.5f);
  const rw::Transform* target = snapTo.get();
  // Each step closes a fixed share of the remaining gap: at 0.02 that leaves about 2% after 4
  // seconds, which the exact placement below removes.
  if (dropTimer <= 1) {
    if (target)
      t.SetPositionAndRotation(
          rw::Vector3::Lerp(t.position(), target->position(), rw::math::Clamp01(step)),
          rw::Quaternion::Slerp(t.rotation(), target->rotation(), step));
    return;
  }
  if (target) t.SetPositionAndRotation(target->position(), target->rotation());
  // Colliders return only once the prize is in place, and before it turns dynamic, so it does not
  // fall without them.
  SetColliders(true);
  body->setIsKinematic(false);
  notActive = true;
}

void LockToPoint2::Validate(rw::Validator& v) const {
  v.Required(snapTo, "snapTo");
  v.Required(body, "body");
  v.Required(interactable, "interactable");
}
