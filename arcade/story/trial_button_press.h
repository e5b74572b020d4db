#pragma once
// The trial cabinets' buttons: a fingertip press invokes `keyPressed` (bound in the scene to one
// cabinet key), pulses the hand (light, 0.2 s), plays the button's own sound and its animation
// state, and re-arms after `waitTime`. Rapid presses of one button are ignored until then; the
// other buttons stay live.
//
//   TechnoWarriorButtPress  "TechnoButtonPush"
//   CKButtonPress           "CKPress"
//   RageButtonPress         "RageButton", and always re-arms after 0.8 s

#include <functional>

#include "platform/core/world.h"

namespace rw {
class Animator;
}

class TrialButtonPress : public rw::Behaviour {
 public:
  rw::Ref<rw::Animator> buttonPush;             // the button's own animator
  rw::Ref<rw::SceneObject> handTouchingButton;  // the hand that pressed last
  std::function<void()> keyPressed;
  bool canPress = true;
  float waitTime = 1;  // seconds

  void OnTriggerEnter(rw::Collider& other) override;
  void Validate(rw::Validator& v) const override;

 protected:
  void OnCreate() override;
  virtual const char* PressState() const = 0;
};

class TechnoWarriorButtPress : public TrialButtonPress {
 protected:
  const char* PressState() const override { return "TechnoButtonPush"; }
};

class CKButtonPress : public TrialButtonPress {
 protected:
  const char* PressState() const override { return "CKPress"; }
};

class RageButtonPress : public TrialButtonPress {
 protected:
  void OnCreate() override;
  const char* PressState() const override { return "RageButton"; }
};
