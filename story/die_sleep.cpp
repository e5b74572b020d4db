/*
 * Turns on gravity for the rigid body of its own object from either touch callback; further
 * touches set the same flag again, and a missing body is skipped.
 */
#include "story/die_sleep.h"

#include "platform/core/validation.h"
#include "platform/physics/rigidbody.h"

void DieSleep::Wake() {
  if (rw::Rigidbody* body = GetComponent<rw::Rigidbody>()) body->setUseGravity(true);
}

void DieSleep::OnContactBegin(const rw::Contact&) { Wake(); }
void DieSleep::OnTriggerEnter(rw::Collider&) { Wake(); }

void DieSleep::Validate(rw::Validator& v) const {
  v.Check(GetComponent<rw::Rigidbody>() != nullptr, "body", "needs a rigid body on its object");
}
