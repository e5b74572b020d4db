#pragma once
// A scoring slot or lane volume: the pinball entering it scores `scoreAmount`.

#include <cstdint>

#include "platform/core/world.h"

class PinballManager;

class SlotScore : public rw::Behaviour {
 public:
  rw::Ref<PinballManager> pinballManager;
  int32_t scoreAmount = 0;

  void OnTriggerEnter(rw::Collider& other) override;
  void Validate(rw::Validator& v) const override;
};
