#pragma once
// A drive's output, normalised to 0..1, in its own component so any code can read it without
// knowing which kind of drive writes it (circular and linear drives both do).

#include "platform/core/world.h"

class OculusLinearMapping : public rw::Behaviour {
 public:
  float value = 0;
};
