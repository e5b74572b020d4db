#pragma once
// The trigger volume in a skee-ball hole: a ball ("SkeeBall") that has not scored since its
// lane's last reset plays the hole's sound, is marked scored and adds the hole's value.

#include <cstdint>

#include "platform/core/world.h"

class SkeeBallManager;

class SkiBallScorer : public rw::Behaviour {
 public:
  rw::Ref<SkeeBallManager> skeeBallManager;
  int32_t holeScore = 0;

  void OnTriggerEnter(rw::Collider& other) override;
  void Validate(rw::Validator& v) const override;
};
