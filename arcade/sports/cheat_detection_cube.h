#pragma once
// A trigger volume at Orvex's end of the table: while the player's body ("ThePlayer") is inside,
// the table knows the player is scoring from the cheating spot.

#include "platform/core/world.h"

class AirHockeyManager;

class CheatDetectionCube : public rw::Behaviour {
 public:
  rw::Ref<AirHockeyManager> airHockeyManager;

  void OnTriggerEnter(rw::Collider& other) override;
  void OnTriggerExit(rw::Collider& other) override;
  void Validate(rw::Validator& v) const override;
};
