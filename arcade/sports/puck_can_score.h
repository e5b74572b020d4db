#pragma once
// On the puck: a goal counts only while `puckCanScore` is set. It is set when the puck is created
// and whenever the puck touches a surface tagged "AirHockeyTop" (PuckBounceNoise sees those
// contacts); nothing clears it.

#include "platform/core/world.h"

class PuckCanScore : public rw::Behaviour {
 public:
  bool puckCanScore = false;

 protected:
  void OnCreate() override { puckCanScore = true; }
};
