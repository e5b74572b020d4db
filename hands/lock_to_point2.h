#pragma once
// A prize that waits where it is until `DropTheStuff()`: then it rises out of reach of physics,
// hovers bobbing and turning for 3 s, and glides to `snapTo` over 6 s, where it becomes an
// ordinary dynamic object to pick up.

#include "platform/core/world.h"

namespace rw {
class Grabbable;
class Rigidbody;
}  // namespace rw

class LockToPoint2 : public rw::Behaviour {
 public:
  rw::Ref<rw::Transform> snapTo;
  // Own rigid body and grabbable, found when created.
  rw::Ref<rw::Rigidbody> body;
  rw::Ref<rw::Grabbable> interactable;
  // Glide length; 4 once the hover ends.
  float snapTime = 2;
  // Glide progress: -2 from the start, so the glide after the hover lasts 6 s.
  float dropTimer = 0;
  // The glide is off: true until the hover ends, and again once the prize is home.
  bool notActive = true;
  // A collectible with a mesh and a sphere collider; otherwise the prize has a box collider.
  bool isAPog = false;
  bool hoverTime = false;
  float degreesPerSecond = 15;
  // The bob; replaced by 0.05 m and 0.5 when the object starts.
  float amplitude = 0.5f;
  float frequency = 1;
  // Hover centre and the last hover position.
  rw::Vector3 posOffset;
  rw::Vector3 tempPos;

  // Starts the hover-and-glide (again from the start if it is already running).
  void DropTheStuff();

  void Validate(rw::Validator& v) const override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFixedUpdate() override;

 private:
  void SetColliders(bool on);
  rw::Routine Drop();

  rw::RoutineHandle drop_;
};
