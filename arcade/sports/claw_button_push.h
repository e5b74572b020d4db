#pragma once
// The claw's drop button: held while a fingertip ("Finger") is in its volume. Going in plays
// "ClawButtDown", pulses the pressing hand (Light, 0.2 s) and holds the manager's
// `buttonPressed`; coming out pulses the same hand, plays "ClawButtUp" and lets go.

#include "platform/core/world.h"

namespace rw {
class Animator;
}
class ClawMachineManager;

class ClawButtonPush : public rw::Behaviour {
 public:
  rw::Ref<rw::Animator> buttonPush;
  rw::Ref<ClawMachineManager> clawMachineManager;
  rw::Ref<rw::SceneObject> handUsed;

  void OnTriggerEnter(rw::Collider& other) override;
  void OnTriggerExit(rw::Collider& other) override;
  void Validate(rw::Validator& v) const override;
};
