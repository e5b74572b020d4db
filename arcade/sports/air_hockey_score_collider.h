#pragma once
// The trigger volume inside a goal: the puck entering it while the table's timer runs (and while
// the puck may score) credits the goal, to side 1 (Orvex) on the volume with `isPlayer1`, to the
// player otherwise, and plays the goal sound.

#include "platform/core/world.h"

namespace rw {
class SoundSource;
}

class AirHockeyScoreCollider : public rw::Behaviour {
 public:
  rw::Ref<rw::SceneObject> airHockeyManager;  // the table, with its AirHockeyManager
  rw::Ref<rw::SoundSource> source;            // the goal sound
  bool isPlayer1 = false;

  void OnTriggerEnter(rw::Collider& other) override;
  void Validate(rw::Validator& v) const override;
};
