#pragma once
// The pinball start button: the fingertip pointer pressing it launches the waiting ball (starting
// a game when none runs), launches again a ball that has rolled back to rest in the plunger lane,
// or rescues a ball that has come to rest on the table; a light pulse,
// its sound and "PinballStartButton" every time, then 1 s before it takes another press.

#include "platform/core/world.h"

namespace rw {
class Animator;
}
class PinballManager;

class PinballStartButtonPress : public rw::Behaviour {
 public:
  rw::Ref<rw::Animator> buttonPush;
  rw::Ref<rw::SceneObject> handTouchingButton;
  bool canPress = true;
  float waitTime = 1;
  rw::Ref<PinballManager> pinballManager;
  rw::Ref<rw::SceneObject> activePinball;

  void OnTriggerEnter(rw::Collider& other) override;
  void Validate(rw::Validator& v) const override;

 protected:
  void OnCreate() override;
};
