#pragma once
// The volume around a skee-ball lane's start area: a ball of the tracked tag leaving it is marked
// outside the start, one entering is marked back in.

#include <string>

#include "platform/core/world.h"

class BallLostTracker : public rw::Behaviour {
 public:
  std::string tagName = "SkeeBall";

  void OnTriggerEnter(rw::Collider& other) override;
  void OnTriggerExit(rw::Collider& other) override;
  void Validate(rw::Validator& v) const override;
};
