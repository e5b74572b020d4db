#pragma once
// Hides its object shortly after its scene starts, once the object has initialised.

#include "platform/core/world.h"

class TurnOffAfterLoad : public rw::Behaviour {
 protected:
  void OnStart() override;

 private:
  rw::Routine TurnOff();
};
