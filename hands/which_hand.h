#pragma once
// On a fingertip pointer: the hand object ("CustomHandLeft" or "CustomHandRight") it belongs to.
// Buttons read it to learn which hand pressed them.

#include "platform/core/validation.h"
#include "platform/core/world.h"

class WhichHand : public rw::Behaviour {
 public:
  rw::Ref<rw::SceneObject> handObject;

  void Validate(rw::Validator& v) const override { v.Required(handObject, "handObject"); }
};
