#pragma once
// A play area's trigger volume: an object of the area (tagged `tagName`, with a `LockToPoint`)
// that leaves it is asked to fly home, and one that comes back in has that request withdrawn.
// The air hockey table's area also lets soft contacts bounce while the player stands at it.

#include <string>

#include "platform/core/world.h"

class ActivateFlyBack : public rw::Behaviour {
 public:
  std::string tagName;
  bool airHockey = false;

  void OnTriggerEnter(rw::Collider& other) override;
  void OnTriggerExit(rw::Collider& other) override;

  void Validate(rw::Validator& v) const override;
};
