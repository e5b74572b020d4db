#pragma once
// Keeps a part of the robot (its eyes, its head) turned toward a target: every frame the object's
// forward axis is pointed at `whereToLook`.

#include "platform/core/world.h"

class RoboLook : public rw::Behaviour {
 public:
  rw::Ref<rw::Transform> whereToLook;

  void Validate(rw::Validator& v) const override;

 protected:
  void OnLateUpdate() override;
};
