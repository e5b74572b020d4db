#pragma once
// Sets a lamp's brightness from a drive's output (0: dim, 1: bright) every frame.

#include "hands/oculus_linear_drive.h"
#include "platform/core/world.h"
#include "platform/media/visuals.h"

class LampDimmer : public rw::Behaviour {
 public:
  rw::Ref<OculusLinearDrive> slider;
  rw::Ref<rw::Light> lamp;
  float dimmest = 0.2f, brightest = 2.0f;

  void Validate(rw::Validator& v) const override;

 protected:
  void OnUpdate() override;
};
