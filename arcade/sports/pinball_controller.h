#pragma once
// The volume at one side of the pinball cabinet where a hand rests to work that side's flippers
// with its controller's face buttons (A or B on the right controller, X or Y on the left; the
// right hand wins when both are inside). The first time a hand comes in, its controller's model
// shows there as a hint until the first press or until the hand leaves. Each press and release
// sounds once and moves the volume's object 5 mm down and back up.

#include <memory>
#include <string>

#include "platform/core/world.h"

namespace rw {
class AudioClip;
}
class FlipperScript;

class PinballController : public rw::Behaviour {
 public:
  bool buttonPressed = false;
  bool isLeft = false;
  rw::Ref<FlipperScript> flipperScript, upperFlipperScript;
  std::shared_ptr<rw::AudioClip> flipperUpSound, flipperDownSound;
  bool playUpSoundOnce = true;
  bool playDownSoundOnce = false;
  bool showTheHint = true;
  bool waitToRemoveHint = false;
  std::string theHoveringHand;
  bool leftHand = false, rightHand = false;
  rw::Ref<rw::SceneObject> rightControllerModel, leftControllerModel;

  void OnTriggerEnter(rw::Collider& other) override;
  void OnTriggerExit(rw::Collider& other) override;
  void Validate(rw::Validator& v) const override;

 protected:
  void OnUpdate() override;

 private:
  void HideHint();
  bool wrotePressed_ = false;  // what the flippers were last given
};
