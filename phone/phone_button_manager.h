#pragma once
// On every phone button, with its trigger volume: the fingertip pointer leaving it re-arms the
// phone's buttons (SmartPhoneManager::canPressButton), so one touch gives one action.

#include "platform/core/world.h"

class SmartPhoneManager;

class PhoneButtonManager : public rw::Behaviour {
 public:
  rw::Ref<SmartPhoneManager> smartPhoneManager;

  void OnTriggerExit(rw::Collider& other) override;
  void Validate(rw::Validator& v) const override;
};
