#pragma once
// An object that floats back to a resting point when let go: while held its body is dynamic;
// once free it glides to `snapTo` (damped, gravity cancelled, accelerating as it closes in) and
// after `snapTime` seconds from release (half that from the start of a scene) it sits exactly
// there, kinematic. Enabling and disabling the component switches the behaviour on and off.

#include "platform/core/world.h"

namespace rw {
class Grabbable;
class Rigidbody;
}  // namespace rw

class OculusLockObject : public rw::Behaviour {
 public:
  // The resting point.
  rw::Ref<rw::Transform> snapTo;
  // Own rigid body and grabbable, found when created.
  rw::Ref<rw::Rigidbody> body;
  float snapTime = 2;
  // -1 at release, 0 at the start of a scene; past 1 the object rests at its point.
  float dropTimer = 0;
  rw::Ref<rw::Grabbable> interactable;

  void Validate(rw::Validator& v) const override;

 protected:
  void OnCreate() override;
  void OnFixedUpdate() override;
};
