#pragma once
// A computer key's typing half: the fingertip entering it tells the computer which hand touched
// and raises `buttonPressed` (bound to the key's operation, e.g. QPressed). Whether anything is
// typed is the computer's debounce (CompKeyboardManager::canPressButton).

#include <functional>

#include "platform/core/world.h"

class CompKeyboardManager;

class CompKeyboardButtonPress : public rw::Behaviour {
 public:
  std::function<void()> buttonPressed;
  rw::Ref<CompKeyboardManager> compKeyboardManager;

  void OnTriggerEnter(rw::Collider& other) override;
  void Validate(rw::Validator& v) const override;
};
