#pragma once
// A fan's blades: every frame they turn about their own z axis by `speed` degrees a second.

#include "platform/core/world.h"

class Fan_Rotation : public rw::Behaviour {
 public:
  float speed = 75;  // degrees per second

 protected:
  void OnUpdate() override;
};
