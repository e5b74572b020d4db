#pragma once
// The computer keys' re-arm volume: the fingertip leaving it lets the computer take the next
// character (CompKeyboardManager::canPressButton), so one touch types one character.

#include "platform/core/world.h"

class CompKeyboardManager;

class KeyboardButtonPressManager : public rw::Behaviour {
 public:
  rw::Ref<CompKeyboardManager> compKeyboardManager;

  void OnTriggerExit(rw::Collider& other) override;
  void Validate(rw::Validator& v) const override;
};
