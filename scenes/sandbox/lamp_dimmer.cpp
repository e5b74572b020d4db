#include "scenes/sandbox/lamp_dimmer.h"

#include "hands/oculus_linear_mapping.h"
#include "platform/core/validation.h"

void LampDimmer::OnUpdate() {
  // The slider publishes its position through its mapping once it has started.
  if (!slider || !slider->linearMapping || !lamp) return;
  lamp->intensity = rw::math::Lerp(dimmest, brightest, slider->linearMapping->value);
}

void LampDimmer::Validate(rw::Validator& v) const {
  v.Required(slider, "slider");
  v.Required(lamp, "lamp");
}
