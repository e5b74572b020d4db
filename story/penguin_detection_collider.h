#pragma once
// The penguin stand's place (a trigger volume): the object named "PenguinStand" coming in shows
// its base, going out hides it.

#include "platform/core/world.h"

class PenguinDetectionCollider : public rw::Behaviour {
 public:
  void OnTriggerEnter(rw::Collider& other) override;
  void OnTriggerExit(rw::Collider& other) override;
  void Validate(rw::Validator& v) const override;

 private:
  static void ShowBase(rw::Collider& other, bool on);
};
