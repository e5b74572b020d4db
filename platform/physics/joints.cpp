// Hinge joints on Bullet's six-degree-of-freedom spring constraint: the three linear axes and
// two of the angular ones are locked, the frame's X axis is the hinge.
#include <cmath>

#include "platform/core/log.h"
#include "scene.h"

namespace rw::physics_detail {

namespace {

constexpr int kHingeAxis = 3;  // angular X in the constraint's numbering
// The constraint measures its angle with the opposite sign to a right-hand turn of our body
// about the axis: every angle and speed crosses over negated.
constexpr float kSign = -1;

// A frame whose X axis is `axis`.
btMatrix3x3 FrameForAxis(Vector3 axis) {
  const Vector3 x = axis.normalized();
  // The helper must not be nearly parallel to the axis, or the subtraction below would leave
  // almost nothing to normalize. For a vertical axis |x.y| is 1, so forward stands in for up.
  const Vector3 helper = std::fabs(x.y) < 0.9f ? Vector3::up() : Vector3::forward();
  const Vector3 y = (helper - x * Vector3::Dot(helper, x)).normalized();
  const Vector3 z = Vector3::Cross(x, y);
  // btMatrix3x3 takes its values row by row, so x, y and z end up as the columns.
  return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

float Distance(float v, float lo, float hi) {
  return v < lo ? lo - v : (v > hi ? v - hi : 0);
}

}  // namespace

// Of the angles a full turn apart that mean the same target, takes the one nearest the limits, so
// the spring pulls toward the right stop. Target 190 with limits 0 to 180 first becomes -170,
// which is 170 away; adding 360 gives 190, only 10 away, and that wins.
float Scene::EffectiveTargetDegrees(const HingeJoint& h) {
  // Into (-180, 180] first.
  float t = std::fmod(h.spring_.targetPosition, 360.0f);
  if (t > 180) t -= 360;
  if (t <= -180) t += 360;
  if (!h.useLimits_) return t;
  const float lo = std::min(h.limits_.min, h.limits_.max);
  const float hi = std::max(h.limits_.min, h.limits_.max);
  float best = t;
  for (float candidate : {t - 360, t + 360})
    if (Distance(candidate, lo, hi) < Distance(best, lo, hi)) best = candidate;
  return best;
}

// Creates the constraint once the bodies it needs are in the simulation. The early returns leave
// needsBuild set, so the joint stays pending.
void Scene::BuildJoint(JointRec& j) {
  HingeJoint& h = *j.comp;
  Rigidbody* own = h.GetComponent<Rigidbody>();
  BodyRec* ownRec = own ? own->rec_ : nullptr;
  if (!own) {
    if (!j.warned)
      LogError("A HingeJoint needs a Rigidbody on its object: ", h.sceneObject().path());
    j.warned = true;
    return;
  }
  Rigidbody* connected = h.connectedBody();
  BodyRec* connectedRec = connected ? connected->rec_ : nullptr;
  // Either body may not be in the simulation yet (inactive, or joining this frame): wait.
  if (!ownRec || !ownRec->built || !ownRec->inWorld) return;
  if (connected && (!connectedRec || !connectedRec->built || !connectedRec->inWorld)) return;
  if (connectedRec == ownRec) {
    if (!j.warned)
      LogError("A HingeJoint cannot connect a body to itself: ", h.sceneObject().path());
    j.warned = true;
    return;
  }
  // While seated stays set, a rebuild reuses these frames, so angle 0 keeps its meaning even if
  // the bodies have moved since.
  if (!j.seated) {
    const Transform& t = own->transform();
    Vector3 axis = t.TransformDirection(h.axis_);
    if (axis.sqrMagnitude() < 1e-12f) axis = t.right();
    const btTransform world(FrameForAxis(axis), ToBt(t.TransformPoint(h.anchor_)));
    j.frameOwn = ObjectPose(t).inverseTimes(world);
    j.frameConnected = connected ? ObjectPose(connected->transform()).inverseTimes(world) : world;
    j.seated = true;
  }
  // Bullet puts a body's origin at its centre of mass, so the frames shift by -com: with com (0,
  // 1, 0) an anchor at (0, 3, 0) becomes (0, 2, 0).
  const btTransform frameB = btTransform(btMatrix3x3::getIdentity(), -ownRec->com) * j.frameOwn;
  const btTransform frameA =
      connectedRec ? btTransform(btMatrix3x3::getIdentity(), -connectedRec->com) * j.frameConnected
                   : j.frameConnected;
  btRigidBody& bodyA = connectedRec ? *connectedRec->body : btTypedConstraint::getFixedBody();
  j.constraint =
      std::make_unique<btGeneric6DofSpring2Constraint>(bodyA, *ownRec->body, frameA, frameB);
  for (int axis = 0; axis < 6; ++axis)
    if (axis != kHingeAxis) j.constraint->setLimit(axis, 0, 0);
  dynamics_->addConstraint(j.constraint.get(), true);
  j.own = ownRec;
  ownRec->joints.push_back(&j);
  if (connectedRec) {
    j.connected = connectedRec;
    connectedRec->joints.push_back(&j);
  }
  j.needsBuild = false;
  // A new constraint carries none of the hinge's limits, motor or spring yet.
  j.paramsDirty = true;
}

void Scene::ApplyJointParams(JointRec& j) {
  const HingeJoint& h = *j.comp;
  btGeneric6DofSpring2Constraint& c = *j.constraint;
  if (h.useLimits_) {
    const float lo = math::Clamp(std::min(h.limits_.min, h.limits_.max), -180.0f, 180.0f);
    const float hi = math::Clamp(std::max(h.limits_.min, h.limits_.max), -180.0f, 180.0f);
    // Negating swaps the ends: limits -30 to 90 become -90 to 30 before the conversion to radians.
    c.setLimit(kHingeAxis, kSign * hi * kDegToRad, kSign * lo * kDegToRad);
  } else {
    c.setLimit(kHingeAxis, 1, -1);  // lower above upper: free
  }
  // The motor takes precedence: while it is on, the spring is off even with useSpring_ set.
  if (h.useMotor_) {
    c.enableSpring(kHingeAxis, false);
    c.enableMotor(kHingeAxis, true);
    c.setTargetVelocity(kHingeAxis, kSign * h.motor_.targetVelocity * kDegToRad);
    c.setMaxMotorForce(kHingeAxis, std::max(0.0f, h.motor_.force));
  } else {
    c.enableMotor(kHingeAxis, false);
    c.enableSpring(kHingeAxis, h.useSpring_);
    if (h.useSpring_) {
      c.setStiffness(kHingeAxis, std::max(0.0f, h.spring_.spring));
      c.setDamping(kHingeAxis, std::max(0.0f, h.spring_.damper));
      c.setEquilibriumPoint(kHingeAxis, kSign * EffectiveTargetDegrees(h) * kDegToRad);
    }
  }
  // A sleeping body would not react to the new settings. j.connected is null for a joint to the
  // world.
  for (BodyRec* b : {j.own, j.connected})
    if (b) WakeBody(*b);
  j.paramsDirty = false;
}

float Scene::JointAngleDegrees(const JointRec& j) const {
  if (!j.constraint) return 0;
  // getAngle returns a cached value, so it is first recomputed from the current poses. It counts
  // angular axes from 0, so 0 here is the same axis as kHingeAxis.
  j.constraint->calculateTransforms();
  return kSign * j.constraint->getAngle(0) * kRadToDeg;
}

float Scene::JointVelocityDegrees(const JointRec& j) const {
  if (!j.constraint) return 0;
  j.constraint->calculateTransforms();
  const btVector3 axis = j.constraint->getAxis(0);
  const btVector3 own = j.own ? j.own->body->getAngularVelocity() : btVector3(0, 0, 0);
  const btVector3 other =
      j.connected ? j.connected->body->getAngularVelocity() : btVector3(0, 0, 0);
  // Comes from the bodies' own spins, not the constraint's angle, so kSign does not apply. Own 2
  // rad/s and other 0.5 along the axis give 1.5, about 86 degrees per second.
  return (own - other).dot(axis) * kRadToDeg;
}

}  // namespace rw::physics_detail
