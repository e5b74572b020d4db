#pragma once
// One key of a keypad (and of the unlock terminal): a self-debounced fingertip press. A press
// pulses the pressing hand (light, 0.5 s), invokes `keyPressed` (bound in the scene to one
// keypad operation), plays the key's press state ("ButtonAPush" on an arcade panel,
// "SafeButtonPush" on a safe, "PadButtonPush" otherwise) and re-arms after `waitTime`.

#include <functional>

#include "platform/core/world.h"

namespace rw {
class Animator;
}

class KeyPadKeypress : public rw::Behaviour {
 public:
  rw::Ref<rw::SceneObject> handTouchingButton;  // the hand that pressed last
  std::function<void()> keyPressed;             // the keypad operation this key calls
  rw::Ref<rw::Animator> keyPressAnim;
  bool canPress = true;
  bool doAnimate = true;
  float waitTime = 1;  // seconds before the key takes the next press
  bool arcadeMachine = false;
  bool safe = false;

  void OnTriggerEnter(rw::Collider& other) override;
  void Validate(rw::Validator& v) const override;
};
