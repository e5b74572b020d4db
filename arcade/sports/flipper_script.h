#pragma once
// A flipper on a spring hinge: the spring drives it to `pressedPosition` while its button is held
// and back to `restPosition` otherwise (degrees, the hinge's limits keep it in its travel).

#include "platform/core/world.h"

namespace rw {
class HingeJoint;
}

class FlipperScript : public rw::Behaviour {
 public:
  float restPosition = 327;
  float pressedPosition = 390;
  float hitStrength = 10000;
  float flipperDamper = 150;
  bool buttonPressed = false;

  void ButtonIsPress() { buttonPressed = true; }
  void ButtonIsReleased() { buttonPressed = false; }
  void Validate(rw::Validator& v) const override;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  rw::Ref<rw::HingeJoint> hinge_;
};
