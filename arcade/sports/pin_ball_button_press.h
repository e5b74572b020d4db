#pragma once
// A fingertip flipper button on the cabinet's side: the fingertip pointer entering holds its
// side's flippers up (the right side works the lower and the upper flipper), leaving lets them
// drop. It plays "PinballPress" and "PinballRelease" and its sound; no haptic pulse.

#include "platform/core/world.h"

namespace rw {
class Animator;
}
class FlipperScript;

class PinBallButtonPress : public rw::Behaviour {
 public:
  rw::Ref<rw::Animator> buttonPush;
  rw::Ref<rw::SceneObject> handTouchingButton;
  bool canPress = true;
  rw::Ref<FlipperScript> flipperScript, upperFlipperScript;
  bool isLeft = false;

  void OnTriggerEnter(rw::Collider& other) override;
  void OnTriggerExit(rw::Collider& other) override;
  void Validate(rw::Validator& v) const override;

 protected:
  void OnCreate() override;

 private:
  void Set(bool pressed);
};
