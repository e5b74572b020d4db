#pragma once
// The plunger lane's volume: the pinball in it is at the start (never counted as stuck there).

#include "platform/core/world.h"

class PinballDetector : public rw::Behaviour {
 public:
  void OnTriggerEnter(rw::Collider& other) override;
  void OnTriggerExit(rw::Collider& other) override;
};
