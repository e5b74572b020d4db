#pragma once
// On each title VCR button: re-arms the recorder's buttons when the fingertip pointer leaves
// this button's trigger volume.

#include "platform/core/validation.h"
#include "platform/core/world.h"

class VCRManager;

class VCRButtonPressManager : public rw::Behaviour {
 public:
  rw::Ref<VCRManager> vcrManager;

  void OnTriggerExit(rw::Collider& other) override;
  void Validate(rw::Validator& v) const override { v.Required(vcrManager, "vcrManager"); }
};
