#pragma once
// On the puck, for every contact that begins:
//  - a rail (tagged "AirHockeySide"): the puck's sound at a volume of the impact speed / 20;
//  - the table top (tagged "AirHockeyTop"): the puck may score again;
//  - the player's paddle ("AirHockeyPaddle2") while held: a light 0.2 s pulse on the holding hand.

#include "platform/core/world.h"

namespace rw {
class SoundSource;
}
class PuckCanScore;

class PuckBounceNoise : public rw::Behaviour {
 public:
  static constexpr float kFullVolumeSpeed = 20;  // m/s

  rw::Ref<rw::SoundSource> source;        // the puck's own, fetched when created
  rw::Ref<PuckCanScore> puckCanScore;     // the puck's own, fetched when created

  void OnContactBegin(const rw::Contact& contact) override;
  void Validate(rw::Validator& v) const override;

 protected:
  void OnCreate() override;
};
