/*
 * Turns the button flag into a spring target each frame and leaves the swing itself to the hinge
 * joint.
 */
#include "arcade/sports/flipper_script.h"

#include "platform/core/validation.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/rigidbody.h"

void FlipperScript::OnCreate() {
  hinge_ = GetComponent<rw::HingeJoint>();
  if (hinge_) hinge_->setUseSpring(true);
}

void FlipperScript::OnUpdate() {
  rw::HingeJoint* hinge = hinge_.get();
  if (!hinge) return;
  // Rebuilt from the public fields on each update, so a strength or damping changed during play
  // takes effect at the next one.
  rw::JointSpring spring;
  spring.spring = hitStrength;
  spring.damper = flipperDamper;
  spring.targetPosition = buttonPressed ? pressedPosition : restPosition;
  // Unchanged settings are not written again (a write re-seats the joint).
  if (!(hinge->spring() == spring)) hinge->setSpring(spring);
}

void FlipperScript::Validate(rw::Validator& v) const {
  v.Check(GetComponent<rw::HingeJoint>() != nullptr, "hinge", "the flipper has no hinge joint");
}
