#pragma once
// The claw's wall sensor: a collider tagged "BasketWall" (the chute's wall) entering it aborts
// the try; the claw then returns to the chute without opening.

#include "platform/core/world.h"

class ClawMachineManager;

class ClawCollision : public rw::Behaviour {
 public:
  rw::Ref<ClawMachineManager> clawMachineManager;

  void OnTriggerEnter(rw::Collider& other) override;
  void Validate(rw::Validator& v) const override;
};
