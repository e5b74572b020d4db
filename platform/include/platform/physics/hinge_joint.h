#pragma once
// A hinge: holds the object's Rigidbody to a connected body (or to the world) so that it only
// turns about one axis through an anchor point. Doors, flippers and lids hang on these.
//
// Angles are in degrees, measured from the pose the two bodies had when the joint first took
// hold (0 there), positive by the right-hand rule about `axis`, and read in [-180, 180].
//
// The spring pulls the angle towards `targetPosition` with a torque of spring * error minus
// damper * angular speed (newton metres per radian, per radian per second). The target is an
// angle, so any value is accepted, 390 included: it is wrapped to the equivalent angle
// (target + k * 360) closest to the limit range when limits are on, else into (-180, 180].
// Writing the same spring every frame is cheap; a changed target wakes the bodies. While the
// motor is on it drives the hinge instead of the spring. A joint whose spring or motor still has
// work to do never lets its bodies fall asleep.

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace rw {

class Rigidbody;
namespace physics_detail {
struct JointRec;
class Scene;
}  // namespace physics_detail

struct JointSpring {
  float spring = 0;
  float damper = 0;
  float targetPosition = 0;  // degrees
  bool operator==(const JointSpring&) const = default;
};

struct JointLimits {
  float min = 0;  // degrees, clamped to [-180, 180]
  float max = 0;
  bool operator==(const JointLimits&) const = default;
};

struct JointMotor {
  float targetVelocity = 0;  // degrees per second
  float force = 0;           // the most torque the motor may use, newton metres
  bool operator==(const JointMotor&) const = default;
};

class HingeJoint : public Component {
 public:
  ~HingeJoint() override;

  // The body the hinge holds on to; null holds on to the world.
  Rigidbody* connectedBody() const { return connectedBody_.get(); }
  void setConnectedBody(Rigidbody* body);
  // Pivot point and turning axis in the object's local space. Changing either re-seats the
  // joint at the current pose, which becomes angle 0.
  Vector3 anchor() const { return anchor_; }
  void setAnchor(Vector3 local);
  Vector3 axis() const { return axis_; }
  void setAxis(Vector3 local);

  bool useLimits() const { return useLimits_; }
  void setUseLimits(bool on);
  JointLimits limits() const { return limits_; }
  void setLimits(JointLimits limits);
  bool useSpring() const { return useSpring_; }
  void setUseSpring(bool on);
  JointSpring spring() const { return spring_; }
  void setSpring(JointSpring spring);
  bool useMotor() const { return useMotor_; }
  void setUseMotor(bool on);
  JointMotor motor() const { return motor_; }
  void setMotor(JointMotor motor);

  // Current angle and angular speed about the axis (degrees, degrees per second).
  float angle() const;
  float velocity() const;

 private:
  friend class physics_detail::Scene;
  void OnEnable() override;
  void OnDisable() override;
  void Changed(bool reseat);

  physics_detail::JointRec* rec_ = nullptr;
  Ref<Rigidbody> connectedBody_;
  Vector3 anchor_;
  Vector3 axis_ = Vector3::right();
  JointLimits limits_;
  JointSpring spring_;
  JointMotor motor_;
  bool useLimits_ = false;
  bool useSpring_ = false;
  bool useMotor_ = false;
};

}  // namespace rw
