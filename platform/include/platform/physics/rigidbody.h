#pragma once
// A rigid body: makes its object (and the colliders attached to it) move under physics.
//
// Units: kilograms, metres, seconds; angular velocities in radians per second. A dynamic body
// is moved by the simulation, which writes its pose back into the transform after every fixed
// step. A kinematic body is moved by game code, either with MovePosition/MoveRotation (the body
// travels to the target during the next step with the matching velocity, so it pushes and
// carries the dynamic bodies it touches) or by writing the pose (a teleport: no velocity).
// Writing the transform (or `position`/`rotation` here) of any body teleports it at the next
// step; a dynamic body keeps its velocity.
//
// Sleeping: a dynamic body that stays slower than `sleepThreshold` for 2 s falls asleep and
// costs nothing until something wakes it: a force or velocity write, a teleport, a change of its
// colliders or settings, a kinematic body or moved collider touching it, a joint spring or motor
// that still has work to do. A sleeping body keeps its trigger pairs and contacts (they keep
// reporting stay) and loses them with an exit when the other side moves away or is disabled.
//
// Guards: a write of a value that is not a finite number (NaN or infinite: a pose, a velocity,
// a force or torque of any mode, an explosion, a kinematic move, a mass or centre of mass) is
// refused and the body stays exactly as it was. The first refusal of each kind per body is
// logged as an error naming the object's path; repeats of that kind are not logged again. A
// transform of a body's object written with such a value directly is put back to the body's
// pose at the next sync, with the same log line.

#include <cstdint>
#include <initializer_list>

#include "platform/core/object.h"
#include "platform/physics/physics_query.h"

namespace rw {

namespace physics_detail {
struct BodyRec;
class Scene;
}  // namespace physics_detail

enum class ForceMode : uint8_t {
  Force,          // newtons, applied over the next step (scaled by the step length and mass)
  Acceleration,   // metres per second squared over the next step, whatever the mass
  Impulse,        // newton seconds, at once
  VelocityChange  // metres per second, at once, whatever the mass
};

// World axes along which a body may not move or about which it may not turn.
enum class RigidbodyConstraints : uint8_t {
  None = 0,
  FreezePositionX = 1 << 0,
  FreezePositionY = 1 << 1,
  FreezePositionZ = 1 << 2,
  FreezeRotationX = 1 << 3,
  FreezeRotationY = 1 << 4,
  FreezeRotationZ = 1 << 5,
  FreezePosition = 0x07,
  FreezeRotation = 0x38,
  FreezeAll = 0x3f,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<uint8_t>(set) & static_cast<uint8_t>(flag)) != 0;
}

enum class CollisionDetectionMode : uint8_t {
  Discrete,   // cheapest; a fast small body may pass through thin walls
  Continuous  // sweeps the body between steps so fast balls and bullets do not tunnel
};

class Rigidbody : public Component {
 public:
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void setMass(float kg);
  // Linear and angular drag: the velocity shrinks by 1 / (1 + drag * dt) every step.
  float drag() const { return drag_; }
  void setDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);
  bool isKinematic() const { return isKinematic_; }
  void setIsKinematic(bool on);
  RigidbodyConstraints constraints() const { return constraints_; }
  void setConstraints(RigidbodyConstraints c);
  // Cap on the angular speed in radians per second (50 by default).
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void setMaxAngularVelocity(float radPerSecond);
  // Speed in metres per second below which the body may fall asleep; 0 keeps it always awake.
  float sleepThreshold() const { return sleepThreshold_; }
  void setSleepThreshold(float metresPerSecond);
  CollisionDetectionMode collisionDetectionMode() const { return detectionMode_; }
  void setCollisionDetectionMode(CollisionDetectionMode mode);

  // Velocity of the centre of mass; angular velocity in radians per second (world axes).
  Vector3 velocity() const;
  void setVelocity(Vector3 v);
  Vector3 angularVelocity() const;
  void setAngularVelocity(Vector3 w);
  // The velocity of the body's material at a world point.
  Vector3 GetPointVelocity(Vector3 worldPoint) const;

  // The pose of the body's object. Setting either teleports the body.
  Vector3 position() const;
  void setPosition(Vector3 p);
  Quaternion rotation() const;
  void setRotation(Quaternion q);

  // Centre of mass in the object's local axes, metres from its origin. It follows the attached
  // colliders (their volume-weighted centre) until set; ResetCenterOfMass goes back to that.
  Vector3 centerOfMass() const;
  void setCenterOfMass(Vector3 local);
  void ResetCenterOfMass();
  Vector3 worldCenterOfMass() const;

  // Forces act on a dynamic body and wake it; a kinematic body ignores them.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vector3 localTorque, ForceMode mode = ForceMode::Force);
  // A push away from `position` of strength force * (1 - d / radius), where d is the distance
  // from `position` to the centre of mass: full at the centre, zero at and beyond the radius
  // (a radius of 0 gives full strength at any distance). The direction is taken from a point
  // `upwardsModifier` metres below `position`, which lifts what the explosion throws. Applied at
  // the centre of mass.
  void AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  // Moves a kinematic body to the pose over the next step (see the file comment). A dynamic
  // body is placed at the target at the next step instead, keeping its velocity.
  void MovePosition(Vector3 target);
  void MoveRotation(Quaternion target);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  // Sweeps the body's colliders from where they are along `direction` for `maxDistance` and
  // reports the first collider of another object they would touch. Triggers are ignored unless
  // asked for; the body's own colliders never count. Colliders that already overlap the body at
  // the start may be reported at distance 0.
  bool SweepTest(Vector3 direction, RaycastHit& hit, float maxDistance = kInfiniteDistance,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

 private:
  friend class physics_detail::Scene;
  // The kinds of write refused when given a value that is not a finite number.
  enum Refusal : int {
    kPosition,
    kRotation,
    kVelocity,
    kAngularVelocity,
    kForce,
    kTorque,
    kExplosion,
    kMovePosition,
    kMoveRotation,
    kMass,
    kCenterOfMass,
    kDrag,
    kTransformPose,
  };
  // True when every value is finite; otherwise logs the refusal of `what` (once per kind).
  bool Accepts(const char* what, int kind, std::initializer_list<float> values);
  void OnEnable() override;
  void OnDisable() override;
  // Builds pending simulation state so a call made right after creation acts at once.
  physics_detail::BodyRec* Built() const;

  physics_detail::BodyRec* rec_ = nullptr;
  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  float maxAngularVelocity_ = 50;
  float sleepThreshold_ = 0.02f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool customCenterOfMass_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  CollisionDetectionMode detectionMode_ = CollisionDetectionMode::Discrete;
  Vector3 centerOfMass_;
  // Kept while the body is out of the simulation, so it resumes as it left.
  Vector3 velocity_;
  Vector3 angularVelocity_;
  uint32_t refusalsLogged_ = 0;  // a bit per kind of write already reported
};

}  // namespace rw
