/*
 * Carries a body through a timed approach, a snap to the exact point and a hover, then hands it
 * back to physics. notActive gates the approach and hoverTime the bobbing, both worked from the
 * fixed step.
 */
#include "arcade/sports/lock_to_point3.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/validation.h"
#include "platform/interaction/grabbable.h"
#include "platform/physics/rigidbody.h"

void LockToPoint3::OnCreate() {
  body = GetComponent<rw::Rigidbody>();
  interactable = GetComponent<rw::Grabbable>();
  dropTimer = -2;
  posOffset = transform().position();
  amplitude = 0.05f;
  frequency = 0.5f;
}

void LockToPoint3::FirstFloatUp() {
  if (body) {
    body->setIsKinematic(true);
    body->setUseGravity(false);
  }
  speed = 2.5f;
  dropTimer = -1;
  ++floatUpCounter;
  // Only the second call swaps the target; later lifts keep the second point.
  if (floatUpCounter == 2) snapTo = snapTo2;
  notActive = false;
}

void LockToPoint3::OnFixedUpdate() {
  const float s = time().deltaTime;
  if (testIt) {
    testIt = false;
    FirstFloatUp();
  }
  rw::Transform& t = transform();
  if (hoverTime) {
    counter = time().fixedTime - startTime;
    // The angle grows with counter and is added to the current rotation each step, hence the
    // quickening spin.
    rw::Quaternion turn = t.rotation();
    if (floatUpCounter <= 1)
      turn = rw::Quaternion::Euler(0, counter * degreesPerSecond, 0) * turn;
    tempPos = posOffset;
    // At frequency 0.5 a full bob takes 4 s: 0.05 up at 1 s, level at 2 s, 0.05 down at 3 s.
    tempPos.y += std::sin(counter * std::numbers::pi_v<float> * frequency) * amplitude;
    t.SetPositionAndRotation(tempPos, turn);
  }
  if (notActive || (interactable && interactable->isGrabbed()) || !snapTo) return;
  // Going from -1 to 1 takes snapTime seconds: at 2 the timer gains 1 a second.
  dropTimer += s / (snapTime * 0.5f);
  if (dropTimer <= 1) {
    // Each step covers a share of what remains, 5% at speed 2.5 and 0.02 s, so only the snap below
    // truly arrives.
    t.SetPositionAndRotation(
        rw::Vector3::Lerp(t.position(), snapTo->position(), std::min(1.0f, s * speed)),
        rw::Quaternion::Slerp(t.rotation(), snapTo->rotation(), s * speed));
    return;
  }
  t.SetPositionAndRotation(snapTo->position(), snapTo->rotation());
  notActive = true;
  StartRoutine(WaitToStart());
}

rw::Routine LockToPoint3::WaitToStart() {
  if (body) {
    body->setIsKinematic(true);
    body->setVelocity(rw::Vector3::zero());
  }
  posOffset = transform().position();
  startTime = time().fixedTime;
  hoverTime = true;
  co_await rw::Wait(kHoverSeconds);
  if (body) {
    body->setIsKinematic(false);
    body->setUseGravity(true);
    body->setVelocity(rw::Vector3::zero());
  }
  hoverTime = false;
}

void LockToPoint3::Validate(rw::Validator& v) const {
  v.Required(snapTo, "snapTo");
  v.Required(snapTo2, "snapTo2");
  v.Required(body, "body");
  v.Check(snapTime > 0, "snapTime", "must be above 0");
}
