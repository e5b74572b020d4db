/*
 * Holds a hinge's settings and passes changes to the physics scene of its world. Enabling adds the
 * joint to that scene and disabling removes it; in between, rec_ marks the joint as simulated.
 * Setters store the value before calling Changed, so the scene reads the new one. Without a record
 * the value just stays in its field and the angle and velocity readouts give 0.
 */
#include "platform/physics/hinge_joint.h"

#include "access.h"

namespace rw {

using physics_detail::FindScene;
using physics_detail::SceneOf;

HingeJoint::~HingeJoint() = default;

void HingeJoint::OnEnable() {
  SceneOf(world()).AddJoint(*this);
}

void HingeJoint::OnDisable() {
  // FindScene can come back null, and then there is nothing to remove the joint from.
  if (auto* scene = FindScene(world())) scene->RemoveJoint(*this);
}

// reseat is true for a new body, anchor or axis, which define the joint frame, and false for
// limits, spring and motor, which only retune it.
void HingeJoint::Changed(bool reseat) {
  if (rec_) FindScene(world())->JointChanged(*this, reseat);
}

void HingeJoint::setConnectedBody(Rigidbody* body) {
  if (connectedBody_.get() == body) return;
  connectedBody_ = body;
  Changed(true);
}

void HingeJoint::setAnchor(Vector3 local) {
  anchor_ = local;
  Changed(true);
}

void HingeJoint::setAxis(Vector3 local) {
  axis_ = local;
  Changed(true);
}

void HingeJoint::setUseLimits(bool on) {
  if (on == useLimits_) return;
  useLimits_ = on;
  Changed(false);
}

void HingeJoint::setLimits(JointLimits limits) {
  if (limits == limits_) return;
  limits_ = limits;
  Changed(false);
}

void HingeJoint::setUseSpring(bool on) {
  if (on == useSpring_) return;
  useSpring_ = on;
  Changed(false);
}

void HingeJoint::setSpring(JointSpring spring) {
  // Game code writes the spring every frame: an unchanged one costs nothing.
  if (spring == spring_) return;
  spring_ = spring;
  Changed(false);
}

void HingeJoint::setUseMotor(bool on) {
  if (on == useMotor_) return;
  useMotor_ = on;
  Changed(false);
}

void HingeJoint::setMotor(JointMotor motor) {
  if (motor == motor_) return;
  motor_ = motor;
  Changed(false);
}

float HingeJoint::angle() const {
  if (!rec_) return 0;
  return FindScene(world())->JointAngleDegrees(*rec_);
}

float HingeJoint::velocity() const {
  if (!rec_) return 0;
  return FindScene(world())->JointVelocityDegrees(*rec_);
}

}  // namespace rw
