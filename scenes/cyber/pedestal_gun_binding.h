#pragma once
// The cyber world's binding for the gun on its pedestal: on the first frame a hand holds it, the
// gun goes to that hand's gun holder ("RightHand" or "LeftHand", a child of the hand object) and
// GunPickUp::GunPickUpTime hands the hand its gun.

#include "platform/core/world.h"

class GunPickUp;
namespace rw {
class Grabbable;
}

class PedestalGunBinding : public rw::Behaviour {
 public:
  rw::Ref<rw::Grabbable> gun;
  rw::Ref<GunPickUp> pickUp;

  void Validate(rw::Validator& v) const override;

 protected:
  void OnUpdate() override;
};
