#pragma once
// A sound for scene bindings: Clicky() plays the sound source on its own object.

#include "platform/core/world.h"

class Playsound : public rw::Behaviour {
 public:
  void Clicky();
  void Validate(rw::Validator& v) const override;
};
