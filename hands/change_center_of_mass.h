#pragma once
// Moves its rigid body's centre of mass to a marker child, on request of scene-bound events.

#include "platform/core/world.h"

namespace rw {
class Rigidbody;
}

class ChangeCenterOfMass : public rw::Behaviour {
 public:
  // Own rigid body (found when created if not set).
  rw::Ref<rw::Rigidbody> rb;
  // A child whose local position is the wanted centre of mass.
  rw::Ref<rw::Transform> massObject;

  void ShiftCenterOfMass();

  void Validate(rw::Validator& v) const override;

 protected:
  void OnCreate() override;
};
