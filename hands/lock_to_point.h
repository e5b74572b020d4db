#pragma once
// An object that belongs at a point and glides back to it whenever it is not held (the skee-ball
// balls, the air hockey puck). In fly-back mode (`isFloatBack`) the glide is only run on request:
// `HaveBallFlyBack()` or `outsideOfArea`, set by a play area or a manager, sends the object home
// with its collider off and a sparkle around it; once there it is free (`notActive`) until the
// next request. Without fly-back mode it rests kinematic at its point between holds.

#include "platform/core/world.h"

namespace rw {
class Collider;
class Grabbable;
class ParticleSystem;
class Rigidbody;
}  // namespace rw

class LockToPoint : public rw::Behaviour {
 public:
  // The home point and orientation.
  rw::Ref<rw::Transform> snapTo;
  // Own rigid body and grabbable, found when created.
  rw::Ref<rw::Rigidbody> body;
  rw::Ref<rw::Grabbable> interactable;
  // Length of a glide that starts at a release (half of it from the start of a scene).
  float snapTime = 2;
  // Glide progress: -1 at a release or a fly-back request; past 1 the object is home.
  float dropTimer = 0;
  bool isFloatBack = false;
  // The glide is off: set when a fly-back arrives, cleared by the next request.
  bool notActive = false;
  // The flight effect and its full local scale (read when the object starts).
  rw::Ref<rw::ParticleSystem> particleSystem;
  rw::Vector3 fromScale;
  // A request to fly home, taken at the next fixed step the object is not held.
  bool outsideOfArea = false;
  // The collider switched off while flying: the mesh collider if set, else the sphere collider.
  bool isAirHockey = false;

  // Starts a fly-back now (a held object starts it again when let go, as a release restarts the
  // glide anyway).
  void HaveBallFlyBack();

  void Validate(rw::Validator& v) const override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFixedUpdate() override;

 private:
  rw::Collider* FlightCollider();
  void Arrive(const rw::Transform& target);
  rw::Routine GrowParticles(float seconds);
  rw::Routine ShrinkParticles(float seconds);

  // A fly-back is under way: its arrival restores the collider whatever the mode.
  bool flying_ = false;
  rw::RoutineHandle grow_;
  rw::RoutineHandle shrink_;
};
