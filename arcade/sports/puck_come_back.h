#pragma once
// The puck return button: a fingertip ("Finger") entering its volume while it can be pressed
// sends the puck home (unless it is already flying home), plays the push animation
// "NewButtonPush2" and the button's sound, and re-arms after 1 s. It gives no haptic pulse.

#include "platform/core/world.h"

namespace rw {
class Animator;
}
class AirHockeyManager;

class PuckComeBack : public rw::Behaviour {
 public:
  static constexpr float kRearmSeconds = 1;

  rw::Ref<AirHockeyManager> airHockeyManager;
  rw::Ref<rw::Animator> buttonPush;
  bool canPress = true;

  void OnTriggerEnter(rw::Collider& other) override;
  void Validate(rw::Validator& v) const override;
};
