#pragma once
// A bumper: the pinball touching it scores, sounds it, and is blown away by an explosion force
// (`bounceStrength`, centred on the bumper, 5 m radius).

#include <cstdint>

#include "platform/core/world.h"

namespace rw {
class SoundSource;
}
class PinballManager;

class Bouncer : public rw::Behaviour {
 public:
  static constexpr float kRadius = 5;

  float bounceStrength = 30;
  rw::Ref<PinballManager> pinballManager;
  int32_t scoreAmount = 0;
  rw::Ref<rw::SoundSource> thisAudioSource;

  void OnContactBegin(const rw::Contact& contact) override;
  void Validate(rw::Validator& v) const override;

 protected:
  void OnCreate() override;
};
