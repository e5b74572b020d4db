#pragma once
// A skee-ball lane's reset button: a fingertip ("Finger" tag) entering it while the lane accepts
// a reset gives the hand a light 0.2 s pulse, resets the lane, plays "NewButtonPush" and the
// button's sound.

#include "platform/core/world.h"

namespace rw {
class Animator;
}
class SkeeBallManager;

class SkeeBallStarter : public rw::Behaviour {
 public:
  rw::Ref<SkeeBallManager> skeeballManager;
  rw::Ref<rw::Animator> buttonPush;
  rw::Ref<rw::SceneObject> handTouchingButton;

  void OnTriggerEnter(rw::Collider& other) override;
  void Validate(rw::Validator& v) const override;
};
