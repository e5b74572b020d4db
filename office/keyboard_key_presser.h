#pragma once
// A computer key's feel: a self-debounced fingertip press that pulses the hand (light, 0.2 s),
// raises `keyPressed`, plays the key's "KeyboardKeypressAnim2" state and re-arms after 0.4 s.

#include <functional>

#include "platform/core/world.h"

namespace rw {
class Animator;
}

class KeyboardKeyPresser : public rw::Behaviour {
 public:
  static constexpr float kRearmSeconds = 0.4f;

  rw::Ref<rw::SceneObject> handTouchingButton;
  std::function<void()> keyPressed;
  rw::Ref<rw::Animator> keyPressAnim;
  bool canPress = true;

  void OnTriggerEnter(rw::Collider& other) override;
  void Validate(rw::Validator& v) const override;
};
