/*
 * Copies the marker's local position to the rigid body when asked, doing nothing while either is
 * unset.
 */
#include "hands/change_center_of_mass.h"

#include "platform/core/validation.h"
#include "platform/physics/rigidbody.h"

void ChangeCenterOfMass::OnCreate() {
  // A body assigned in the scene takes precedence.
  if (!rb) rb = GetComponent<rw::Rigidbody>();
}

void ChangeCenterOfMass::ShiftCenterOfMass() {
  if (rb && massObject) rb->setCenterOfMass(massObject->localPosition());
}

void ChangeCenterOfMass::Validate(rw::Validator& v) const {
  v.Required(rb, "rb");
  v.Required(massObject, "massObject");
}
