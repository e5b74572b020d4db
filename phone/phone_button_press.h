#pragma once
// On every phone button, with its trigger volume: the fingertip pointer entering it records the
// pressing hand on the phone and raises the button's event. Whether the press counts is the
// operation's business (the phone's press rule; see smart_phone_manager.h).

#include <functional>

#include "platform/core/world.h"

class SmartPhoneManager;

class PhoneButtonPress : public rw::Behaviour {
 public:
  rw::Ref<SmartPhoneManager> smartPhoneManager;
  // The phone operation (or snake arrow) the scene binds to this button.
  std::function<void()> buttonPressed;

  void OnTriggerEnter(rw::Collider& other) override;
  void Validate(rw::Validator& v) const override;
};
