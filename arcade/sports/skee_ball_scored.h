#pragma once
// A skee-ball's state: it has scored since its lane's last reset; it is outside its lane's start
// area (set and cleared by the start area's BallLostTracker).

#include "platform/core/world.h"

class SkeeBallScored : public rw::Behaviour {
 public:
  bool skeeBallScored = false;
  bool outsideOfStart = false;
};
