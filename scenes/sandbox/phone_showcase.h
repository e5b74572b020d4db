#pragma once
// For looking at the phone on the desktop (`rewind --scene Sandbox --hold-phone`): on the first
// frame it puts the phone before the eyes, screen towards them, and switches it on and unlocks
// it as the power and unlock keys would.

#include "platform/core/world.h"

class SmartPhoneManager;

class PhoneShowcase : public rw::Behaviour {
 public:
  rw::Ref<SmartPhoneManager> phone;
  rw::Ref<rw::SceneObject> eye;  // the headset camera

  void Validate(rw::Validator& v) const override;

 protected:
  void OnStart() override;
};
