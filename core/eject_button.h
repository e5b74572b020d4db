#pragma once
// One of the title VCR's three buttons. The fingertip pointer entering its trigger volume makes
// its hand the recorder's `handTouchingButton` and raises `buttonPressed`, which the scene binds
// to EjectPressed, RecordPressed or PlayPressed; the recorder decides whether the press counts.

#include <functional>

#include "platform/core/validation.h"
#include "platform/core/world.h"

class VCRManager;

class EjectButton : public rw::Behaviour {
 public:
  rw::Ref<VCRManager> vcrManager;
  std::function<void()> buttonPressed;

  void OnTriggerEnter(rw::Collider& other) override;
  void Validate(rw::Validator& v) const override {
    v.Required(vcrManager, "vcrManager");
    v.Check(static_cast<bool>(buttonPressed), "buttonPressed", "is bound to nothing");
  }
};
