#pragma once
// A skee-ball lane's start button (two per lane, for a left-hand or a right-hand throw): a
// fingertip ("Finger" tag) entering it always plays the push "buttonPush" and the button's
// sound; while the lane accepts a start it brings out nine balls on its side and plays that
// side's start sound. No haptic pulse.

#include "platform/core/world.h"

namespace rw {
class Animator;
class SoundSource;
}  // namespace rw
class SkeeBallManager;

class StartSkeeBall : public rw::Behaviour {
 public:
  bool leftStart = false;
  rw::Ref<SkeeBallManager> skeeBallManager;
  rw::Ref<rw::Animator> buttonPush;
  rw::Ref<rw::SoundSource> leftStartSound, rightStartSound;

  void OnTriggerEnter(rw::Collider& other) override;
  void Validate(rw::Validator& v) const override;
};
