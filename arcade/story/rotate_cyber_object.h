#pragma once
// A spinning decoration: turns about its own axes by `rotateSpeed` degrees per second on each
// axis whose flag is set.

#include "platform/core/world.h"

class RotateCyberObject : public rw::Behaviour {
 public:
  bool rotateX = false;
  bool rotateY = false;
  bool rotateZ = false;
  float rotateSpeed = 0;  // degrees per second

 protected:
  void OnUpdate() override;
};
