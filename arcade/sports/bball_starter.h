#pragma once
// The basketball cabinet's start button: a fingertip ("Finger" tag) entering it while the
// cabinet accepts a start gives the hand a light 0.2 s pulse, starts a round, plays the push
// "NewButtonPush2" and the button's sound. The cabinet's own 5 s cool-down debounces it.

#include "platform/core/world.h"

namespace rw {
class Animator;
}

class BBallStarter : public rw::Behaviour {
 public:
  rw::Ref<rw::SceneObject> bballManager;  // the cabinet, with its BBallManager
  rw::Ref<rw::Animator> buttonPush;
  rw::Ref<rw::SceneObject> handTouchingButton;

  void OnTriggerEnter(rw::Collider& other) override;
  void Validate(rw::Validator& v) const override;
};
